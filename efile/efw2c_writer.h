// TMagW2C: writes the SSA W-2c corrections file "W2REPORT.TXT" (the EFW2C
// record format): one submitter record RCA, then per employer an RCE
// record, one RCW record per corrected employee with its optional RCO
// record and up to two RCS state records, the employer totals RCT, RCU
// (after an RCO record) and RCV (after an RCS record), and one final RCF
// record. Records are 1,024 characters and CR LF; the RCF record ends the
// file without CR LF.
//
// The writer is a plain object with public input fields named as the
// records' contents: the caller (the W-2c window's Electronic Reporting
// command, efw2c_w2c_inputs.h fills the fields) sets the submitter and
// employer fields, calls WriteRCARecord and WriteRCERecord, then per return
// sets the employee fields and calls WriteRCWRecord, WriteRCORecord and
// WriteRCSRecord, and at the end WriteRCFRecord. Amounts come in pairs: the
// value originally reported and the correct one.
//
// Open holds the target exclusively while the run lasts (a file held by
// another run is reported in use; a missing file is created, never an
// existing one truncated). An existing file is listed by its employers in
// the existing-filers window: the user appends this run's employer, removes
// employers, or cancels. The records go to a temporary file beside the
// target (an append copies the old file without its RCF record first);
// WriteRCFRecord renames it over the target in one step. A run that stops
// earlier (a refused amount, a failed write) leaves the target byte for
// byte as it was.
//
// The records (1-based positions, width; texts upper-cased and cut to
// their widths; amounts in whole cents zero-filled, never negative (the
// SSA takes no signed amounts: an employee with a negative value is
// refused, as is one whose correct social security wages plus tips pass
// the corrected year's wage base or whose correct tax passes its maximum,
// ssa_wage_limits.h); a pair is the originally reported value, then the
// correct one; fields nothing fills are blank):
//   RCA  1 "RCA"; 4 submitter EIN 9; 13 user id 8; 21 vendor code 4
//        (kSsaVendorCode); 30 "99"; 32 company 57; 89 location 22; 111
//        delivery 22; 133 city 22; 155 state 2, 157 ZIP 5, 162 ext 4 (not
//        foreign); 172 foreign state 23, 195 postal code 15, 210 country 2
//        (foreign); 212 contact 27; 239 phone 15; 254 ext 5; 262 e-mail 40;
//        305 fax 10; 316 preparer code 1; 317 resubmission "1"/"0"; 318
//        WFID 6.
//   RCE  1 "RCE"; 4 tax year 4; 8, 17 EINs 9; 26 agent "1"-"3"; 27 agent
//        for EIN 9; 36, 40 establishment 4; 44 name 57; 101, 123, 145
//        location, delivery, city 22; 167/169/174 or 182/205/220 address;
//        222, 223 employment codes; 224, 225 third-party sick pay; 226, 227
//        kinds of employer; 228 contact 27; 255 phone digits 15; 270 ext 5;
//        275 fax digits 10; 285 e-mail 40.
//   RCW  1 "RCW"; 4, 13 SSNs 9 (blank: zeros); 22/37/52 and 72/87/102
//        names 15/15/20; 122, 144, 166 address 22; 188/190/195 or
//        204/227/242; pairs of 11 + 11 at 244 Wages, 266 FederalTax, 288
//        SSWages, 310 SSTax, 332 MedicareWages, 354 MedicareTax, 376 SSTips,
//        420 DependentCare, 442 D, 464 E, 486 F, 508 G, 530 H, 618 W, 640
//        Nonqual, 662 Q, 706 C, 728 V, 750 Y, 772 AA, 794 BB, 816 DD, 838 FF
//        (blank when both zero); 1003-1008 three flag pairs.
//   RCO  1 "RCO"; pairs of 11 + 11 at 13 + 22 k: allocated tips, tax on
//        tips (A + B), R, S, T, M, N, Z, CC, EE, GG, HH, II (only changed
//        pairs).
//   RCS  1 "RCS"; 4 state code 2; 6, 11 taxing entities 5; the RCW employee
//        fields 12 further on (no country); 258, 264 "12" + year; 276-301
//        zeros; 344, 364 state accounts 20; 396 state code; 398 state
//        wages, 420 state tax, 464 local wages (pairs of 11 + 11); 442 20
//        zeros; 462, 463 "F"; 486-799 zeros.
//   RCT  1 "RCT"; 4 RCW count 7; the RCW totals in pairs of 15 + 15 at 11,
//        41, 71, 101, 131, 161, 191, 251, 281 ... 401, 521, 551, 581, 641
//        ... 821.
//   RCU  1 "RCU"; 4 RCO count 7; the RCO totals in pairs of 15 + 15 at
//        11 + 30 k.
//   RCV  1 "RCV"; 4 RCS count 7; 11, 26, 41, 56 state wages and tax totals
//        15 (always).
//   RCF  1 "RCF"; 4 RCW count of the file 9; 1,024 bytes, no CR LF.
//
// All file calls go through the file seam (platform/files/file.h), which
// must be over the system's files (the operating system's, or a wrapper of
// it in tests). Failures are shown in the error box and end the run with
// the silent abort (datamodel::ErrorAbort). One user-interface thread.
#pragma once

#include "efile/efile_text.h"
#include "efile/fire_writer.h"
#include "efile/held_target_file.h"
#include "platform/base/currency.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class FileSystem;
} // namespace platform

namespace efile {

struct W2cFileScan;

// The corrections file's name and its record sizes.
inline constexpr std::string_view kW2cFileName = "W2REPORT.TXT";
inline constexpr std::size_t kW2cRecordLength = 1026;
inline constexpr std::size_t kW2cFinalRecordLength = 1024;
// The smallest existing file that is not corrupt (five records).
inline constexpr std::size_t kW2cSmallestFile = 5120;

// An amount as originally reported and as corrected.
struct W2cAmount {
    Currency Orig;
    Currency Correct;
    bool IsZero() const noexcept { return Orig.Scaled() == 0 && Correct.Scaled() == 0; }
};

// A flag as originally reported and as corrected.
struct W2cFlag {
    bool Orig = false;
    bool Correct = false;
};

// The RCW amounts in record order (the RCT totals follow it).
inline constexpr std::size_t kW2cRcwAmounts = 23;
// The RCO amounts in record order (the RCU totals follow it; CodeA and
// CodeB share the uncollected-tax field).
inline constexpr std::size_t kW2cRcoAmounts = 14;

class TMagW2C {
public:
    // `files`, borrowed: the file seam; nullptr: the operating system's.
    explicit TMagW2C(MagServices services, platform::FileSystem* files = nullptr);
    ~TMagW2C();
    TMagW2C(const TMagW2C&) = delete;
    TMagW2C& operator=(const TMagW2C&) = delete;

    // ---- Writer state.
    std::string FileName;
    // Records that still fit the target (kept for the caller's meter;
    // a folder on a disk is never short of room here).
    int64_t RecordsLeft = 0;
    bool RCAWritten = false;
    // RCE records of the existing file when it was scanned.
    int32_t EmployerCount = 0;
    bool ViewMode = false;
    std::string RecordBuffer;
    int32_t RCWCount = 0;
    int32_t RCOCount = 0;
    int32_t RCSCount = 0;
    // RCW records in the whole file, earlier employers included.
    int32_t FileRCWCount = 0;
    std::array<W2cAmount, kW2cRcwAmounts> RCTTotals{};
    std::array<W2cAmount, kW2cRcoAmounts> RCUTotals{};
    // Originally reported and correct state wages, originally reported and
    // correct state income tax.
    std::array<Currency, 4> RCVTotals{};

    // ---- RCA (submitter).
    std::string SubmitterEIN, UserId, CompanyName, CompanyLocationAddress, CompanyDeliveryAddress, CompanyCity,
        CompanyState, CompanyZip, CompanyZipExt;
    bool CompanyForeign = false;
    std::string CompanyForeignState, CompanyForeignPostalCode, CompanyCountry;
    std::string ContactName, ContactPhone, ContactPhoneExt, ContactEmail, ContactFax, PreparerCode;
    bool Resubmission = false;
    std::string ResubWFID;

    // ---- RCE (employer).
    std::string TaxYear, OrigEmployerEIN, EmployerEIN, AgentIndicator, AgentForEIN, OrigEstablishmentNumber,
        EstablishmentNumber, EmployerName, EmployerLocationAddress, EmployerDeliveryAddress, EmployerCity,
        EmployerState, EmployerZip, EmployerZipExt;
    bool EmployerForeign = false;
    std::string EmployerForeignState, EmployerForeignPostalCode, EmployerCountry, OrigEmploymentCode,
        EmploymentCode;
    bool OrigThirdPartySickPay = false;
    bool ThirdPartySickPay = false;
    std::string OrigKindOfEmployer, KindOfEmployer, EmployerContactName, EmployerContactPhone,
        EmployerContactPhoneExt, EmployerContactFax, EmployerContactEmail;

    // ---- RCW and RCS (employee).
    std::string OrigEmployeeSSN, EmployeeSSN, OrigFirstName, OrigMiddleName, OrigLastName, EmployeeFirstName,
        EmployeeMiddleName, EmployeeLastName, EmployeeLocationAddress, EmployeeDeliveryAddress, EmployeeCity,
        EmployeeState, EmployeeZip, EmployeeZipExt;
    bool EmployeeForeign = false;
    std::string EmployeeForeignState, EmployeeForeignPostalCode, EmployeeCountry;
    W2cFlag StatutoryEmployee, RetirementPlan, ThirdPartySickPayEmployee;
    bool SocialSecurityChanged = false;

    // ---- RCW amounts.
    W2cAmount Wages, FederalTax, SSWages, SSTax, MedicareWages, MedicareTax, SSTips, DependentCare, CodeD, CodeE,
        CodeF, CodeG, CodeH, CodeW, Nonqual, CodeQ, CodeC, CodeV, CodeY, CodeAA, CodeBB, CodeDD, CodeFF;
    // ---- RCO amounts.
    W2cAmount AllocatedTips, CodeA, CodeB, CodeR, CodeS, CodeT, CodeM, CodeN, CodeZ, CodeCC, CodeEE, CodeGG,
        CodeHH, CodeII;

    // ---- RCS (one state line).
    std::string StateCode, OrigTaxingEntity, TaxingEntity, OrigStateAccount, StateAccount;
    W2cAmount StateWages, StateTax, LocalWages;

    // ---- File.
    void SetViewMode(bool value) { ViewMode = value; }
    // FileName := `folder` + "/" + "W2REPORT.TXT"; an empty folder changes
    // nothing.
    void SetFileName(std::string_view folder);
    // Holds the target and makes the output ready (OpenOutputFile). Raises
    // the file layer's EInOutError when the target can be neither opened
    // nor created ("File in use by another program" when another run holds
    // it); a refused file, Cancel or a removal end the run with the silent
    // abort. Answers true.
    bool Open();
    // Always true: the diskette checks are not offered.
    bool CheckDiskSpace() { return true; }
    bool OpenOutputFile();
    // Discards an unfinished output and lets the target go (a target Open
    // created is removed again). Safe to call twice. Never raises.
    void CloseFile() noexcept;
    // True while an output is open.
    bool IsOpen() const noexcept { return held_.Writing(); }
    // Removes the `index`-th employer (1-based) of the held file; 0 does
    // nothing. False when the run is to end (nothing removed, or the file
    // deleted with its only employer), true when the file was rewritten and
    // is held again.
    bool RemoveEmployer(int32_t index);

    // ---- Records.
    // `text` upper-cased into RecordBuffer from the 1-based `position`;
    // what falls past position 1026 is dropped.
    void PutField(int32_t position, std::string_view text);
    // `buffer` := 1,026 blanks.
    static void BlankRecord(std::string& buffer);
    // RecordBuffer (upper-cased, CR LF at 1025) to the output when one is
    // open: 1,026 bytes, 1,024 for the RCF record.
    void WriteRecord();
    void WriteRCARecord();
    void WriteRCERecord();
    // Refuses, naming the employee, an amount that does not fit its field,
    // a negative value, and correct social security amounts over the tax
    // year's limits.
    void WriteRCWRecord();
    void WriteRCORecord();
    void WriteRCSRecord();
    // RCT, RCU and RCV of the employer, RCF, the RCA record rewritten, and
    // the file made the target's contents.
    void WriteRCFRecord();
    void ClearEmployerTotals();
    void ClearFileTotals() { FileRCWCount = 0; }
    bool HasSocialSecurityTotals() const;
    // True when the filled employee has an RCO field to correct: one of
    // its 13 pairs (allocated tips, the tips tax of codes A and B, R, S, T,
    // M, N, Z, CC, EE, GG, HH, II) whose two values differ. Only then is
    // the RCO record written.
    bool HasRcoCorrections() const;

private:
    // Places the TIN and ZIP code fields shared with the wage-file writer
    // (ssa_text_fields.cpp).
    friend struct CorrectionsFilePut;

    // The RCW/RCO amounts by index (record order).
    W2cAmount& RcwAmount(std::size_t index);
    W2cAmount& RcoAmount(std::size_t index);

    void BuildRCARecord();
    void BuildRCERecord();
    void WriteRCTRecord();
    void WriteRCURecord();
    void WriteRCVRecord();

    // Employee fields shared by RCW (offset 0) and RCS (offset 12).
    void PutEmployeeFields(int32_t offset);
    // `text` cut to `width`, then placed.
    void PutCut(int32_t position, std::string_view text, std::size_t width);
    // An amount pair in fields of `width` at `first` and `second`.
    void PutPair(int32_t first, int32_t second, const W2cAmount& amount, int width);
    void PutCount(int32_t position, int64_t value, int width);
    // Refuses an amount that does not fit a field of `width`.
    void CheckFits(Currency amount, int width);
    // `total` + `amount`, refused when the sum leaves 64 bits or a 15-wide
    // total field.
    Currency AddToTotal(Currency total, Currency amount);

    // The output beside the target, starting with `keep`.
    void StartOutput(std::string_view keep);
    void FlushPending(bool final);
    void CommitOutput();
    void DiscardOutput() noexcept;
    [[noreturn]] void FailAmount();
    // Refuses the employee for `reason`, naming the employee and the file.
    [[noreturn]] void FailEmployee(std::string_view reason);
    // Refuses a pair with a negative value, naming the amount `what`.
    void RefuseNegative(const W2cAmount& amount, std::string_view what);
    [[noreturn]] void Fail(std::string_view message);
    // The text and identifier fields, as those of the wage file
    // (ssa_text_fields.cpp): a cleaned text cut to `width`; a TIN as nine
    // digits (`blank` when empty); a ZIP code and extension as 5 + 4
    // digits. A bad TIN or ZIP refuses the run naming `what`, the employer
    // and (`ofEmployee`) the employee.
    void PutText(int32_t position, std::string_view text, int32_t width,
                 EfileTextKind kind = EfileTextKind::Address);
    void PutTin(int32_t position, std::string_view tin, std::string_view what, bool ofEmployee,
                std::string_view blank = {});
    void PutZip(int32_t position, std::string_view zip, std::string_view extension, std::string_view what,
                bool ofEmployee, bool required);

    MagServices services_;
    std::unique_ptr<platform::FileSystem> ownFiles_;
    platform::FileSystem& files_;
    // The target, held while the run lasts, and the run's temporary output.
    HeldTargetFile held_;
    static constexpr std::size_t kPendingBytes = 64 * 1024;
};

} // namespace efile
