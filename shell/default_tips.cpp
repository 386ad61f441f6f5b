// The program's tips of the day: one sentence each about a feature that
// users tend to miss.
#include "shell/tips.h"

namespace shell {

const std::vector<std::string>& DefaultTips() {
    static const std::vector<std::string> tips = {
        "Open 'Client Management' from the tool panel to add, find or switch the filer whose returns you prepare.",
        "Press F5 in a form window to locate a recipient by name, TIN or account number.",
        "Press Ins or click 'New (Ins)' to start a new return in the active form window.",
        "Press F8 to save the return you are editing and Esc to cancel your changes.",
        "Press F9 to see the totals of all returns of the active form for the active client.",
        "The 'Control Report' button prints a list of the returns of the active form for checking before you file.",
        "'Print Forms' prints on preprinted forms, on plain paper with the form drawn by the program, or to PDF.",
        "Use 'Electronic Reporting' to create the file for the IRS FIRE system or the SSA from your returns.",
        "The 'Bulk Import Utility' reads returns from text files and spreadsheets into the active form.",
        "Sample import files are listed under 'Sample Import Text Files' and 'Sample Import Spreadsheets' on the 'Help' menu.",
        "The 'Recent Changes' button shows what the IRS changed this year for the active form.",
        "The 'IRS Instructions' button, or Alt + F1, opens the IRS instructions of the active form.",
        "Press Ctrl + Alt + F1 to see the due dates of the active form.",
        "'Order Forms' on the status bar takes you to the Quillory Forms Division for forms and envelopes.",
        "The status bar shows the active client; click it to open a form for that client.",
        "Double-click the TIN matching glyph on the status bar to see how the current recipient's TIN was matched.",
        "Bulk TIN matching lets you check the names and TINs of all recipients with the IRS in one request.",
        "Turn on 'Confirm Deletes' in the preferences to be asked before a return is deleted.",
        "Turn on automatic insert in the preferences to start a new return as soon as you save one.",
        "Balloon hints can be switched off, shaped and timed in the preferences.",
        "Backups of the whole year's database are made from 'Backup/Restore Utility' on the 'Module' menu.",
        "Quillory reminds you to back up your database when you leave the program; the reminder can be turned off.",
        "A client's returns can be backed up on their own and restored into another database.",
        "Form passwords keep other users out of a client's forms; each password is asked once while forms are open.",
        "Set an application password to keep unauthorized users out of the whole database.",
        "Several users can work in the same database at once; 'Logged Users' shows who is working.",
        "'Reallocate' on the 'Module' menu moves your database to another folder or a network share.",
        "Recipients and employees you enter are kept in master lists, so you can fill a new return from them.",
        "Use the roll forward to bring last year's filers and recipients into this year's database.",
        "PDF copies of recipient forms can be protected with a password made from each recipient's TIN.",
        "Print-and-mail packages let the Quillory mailing service print and mail your recipient copies.",
        "Form W-9 requests can be prepared for recipients whose TINs are missing or do not match.",
        "The 'CF/SF, FIPS Codes' window on the 'Help' menu lists the state codes of the combined federal/state program.",
        "The 'Country Codes' window on the 'Help' menu lists the codes to use for foreign addresses.",
        "The ACA forms 1095-B and 1095-C are filed electronically through the IRS AIR system from the form window.",
        "'About Quillory's Database' on the 'Help' menu shows where your database is and whether you are connected.",
        "'About Quillory' on the 'Help' menu checks whether a newer version of the program is available.",
        "The 'Quick Start Guide for New Users' on the 'Help' menu opens in your web browser.",
        "'Simple EFILE Instructions' on the 'Help' menu walk you through filing with the IRS, the SSA and for the ACA.",
        "Corrected returns are made from the original return, so the correction carries the original's data.",
        "The form window's filter limits the returns you see, for example to those not yet printed or filed.",
        "Change the tab stops of a form window to move through only the boxes you fill.",
    };
    return tips;
}

} // namespace shell
