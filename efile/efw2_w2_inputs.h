// The inputs of the SSA wage file taken from the W-2 run's sources: the
// transmitter (submitter), the client (employer), the options dialog's
// resubmission choice and each W-2 return with its two state lines. The
// W-2 window reads those values from its tables into the structs below
// and calls FillEfw2W2Inputs once for the run's RA and RE records and
// again per return before WriteRWRecord, then FillEfw2StateLine per state
// line before WriteRSRecord. The client's tax jurisdiction suppresses the
// amounts the SSA does not take for it; a box 12 amount is the sum of the
// return's box 12 lines that carry its code.
//
// Pure: only the writer's input fields change. Any thread.
#pragma once

#include "platform/base/currency.h"

#include <array>
#include <string>
#include <string_view>

namespace efile {

class TMagW2Base;

// The Transmitter table's values.
struct Efw2TransmitterValues {
    std::string EIN, PIN;
    std::string SubmitterName, SubmitterLocationAddress, SubmitterDeliveryAddress, SubmitterCity, SubmitterState,
        SubmitterZip;
    std::string SubmitterContact, SubmitterEmail, SubmitterFax, SubmitterTelephone, PreparerCode;
};

// The Client table's values of the active client.
struct Efw2ClientValues {
    std::string TaxYear, TIN, Name1;
    std::string MMREFAgentIndicator, MMREFAgentEIN, MMREFAgentForEIN;
    bool MMREFTermBusiness = false;
    std::string MMREFTaxCode;
    std::string W2EstablishmentNumber, W3OtherEIN, W2TypeOfEmployer, W2KindOfEmployer;
    std::string Street1, Street2, Street3, City, State, Zip, ZipExt;
    bool Foreign = false;
    std::string MMREFForeignState, MMREFPostalCode, MMREFCountryCode;
    std::string Contact, Telephone, Fax, EMail;
    // The business activity code a Maryland file's reconciliation starts
    // from.
    std::string NAICSCode;
    bool W3ThirdPartySickPayPayer = false;
    platform::Currency W3ThirdPartySickPayWH;
    // The client's state id for the pseudo-state "99" (New Jersey family
    // leave insurance private plan).
    std::string NJPrivatePlanNumber;
};

// What the options dialog chose.
struct Efw2RunChoices {
    bool Resubmission = false;
    std::string ResubmissionWFID;
};

// One box 12 line of a W-2.
struct Efw2Box12Line {
    std::string Code;
    platform::Currency Amount;
};

// One state line of a W-2, with the FIPS code of its state (the STATES
// table) and the client's account number for it.
struct Efw2StateLineValues {
    std::string State, FIPSCode, PayerStateNumber;
    platform::Currency Wages, Tax;
    std::string Local, LocalType;
    platform::Currency LocalWages, LocalTax;
};

// A W-2 return's values (the T0W2 table's columns).
struct Efw2W2Values {
    std::string TIN, FirstName, MiddleInitial, LastName, Suffix;
    std::string Street2, Street, City, State, StateFIPS, Zip, ZipExt;
    bool Foreign = false;
    std::string ForeignState, ForeignPostalCode, CountryCode;
    std::array<std::string, 4> B14Lines;
    bool StatutoryEmployee = false, RetirementPlan = false, ThirdPartySickPay = false;
    platform::Currency Wages, Federal, SSWages, SSTax, MDWages, MDTax, SSTips, AllTips, DepCare, Nonqual,
        NonqualNot457;
    std::array<Efw2Box12Line, 4> Box12;
    std::array<Efw2StateLineValues, 2> StateLines;
};

// Fills the RA and RE inputs of `writer` from the transmitter, the client
// and the dialog's choices; with a return (`w2` not null) also the
// employee's inputs, RWAmounts, ROAmounts and the New Jersey values.
void FillEfw2W2Inputs(TMagW2Base& writer, const Efw2TransmitterValues& transmitter, const Efw2ClientValues& client,
                      const Efw2RunChoices& choices, const Efw2W2Values* w2);

// Fills the RS inputs of state line `line` (0 or 1) of `w2`; false, and
// nothing filled, when the line's state has no FIPS code, or when the
// writer writes a state file (EfileState) and the line is of another state
// (a West Virginia W-2's second, Ohio line stays out of the West Virginia
// file; the federal file takes every line).
bool FillEfw2StateLine(TMagW2Base& writer, const Efw2W2Values& w2, int line, std::string_view taxYear);

// True when an RO amount of the writer's employee is not zero (the RO
// record is written only then).
bool HasEfw2ROAmounts(const TMagW2Base& writer);

} // namespace efile
