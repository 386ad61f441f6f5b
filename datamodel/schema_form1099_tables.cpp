// The per-client return tables of the 1099, 1098, 5498, 3921, 3922 and W-2G
// forms. All 28 share one frame: a head of recipient columns (Id ... Account)
// and a tail of bookkeeping columns (CreateDate ... Notes), with the form's
// own columns between them, and one common set of indexes. The frame is
// built once here; each table names only its own columns and the few places
// where it departs from the frame.
#include "datamodel/table_schema_parts.h"

#include <optional>
#include <utility>

namespace datamodel {

namespace {

// Where a table departs from the common frame of columns.
struct Form1099Frame {
    // CFSP between Foreign and TINType: the two-letter code of the state the
    // return is filed with through combined federal/state filing, empty for
    // none.
    bool Cfsp = false;
    // TINIndicator between TINType and TIN (1098-T).
    bool TinIndicator = false;
    // Names and streets of 38 characters instead of 40, and no DeliveryPoint
    // (W-2G).
    bool GamblingNames = false;
    // The Account column closes the head; 1098-F has none.
    bool Account = true;
    // Form columns that stand inside the tail, between BulkTinId and Email
    // (1099-K).
    std::vector<ColumnDef> InsideTail{};
};

// Where a table departs from the common set of indexes.
struct Form1099IndexFrame {
    // An index added right after IX_BULKTINID (IX_GRANTED of 3921 and 3922).
    std::optional<IndexDef> AfterBulkTinId{};
    // Columns of IX_APARTMENT; empty for a table without that index.
    std::string Apartment = "Apartment";
    // Columns of IX_NAME1.
    std::string Name1 = "Name1;Counter";
    // The look-up indexes that stand between IX_NAME1 and IX_ZIP.
    std::vector<IndexDef> Lookups = {{"IX_ACCOUNT", "Account", IndexKind::CaseInsensitive}};
    // IX_ZIP on Zip;ZipExt;DeliveryPoint;Name1.
    bool Zip = true;
};

// The full column list of a return table: head, the form's own columns,
// tail.
std::vector<ColumnDef> Form1099Columns(const Form1099Frame& frame, std::vector<ColumnDef> own) {
    using enum ColumnType;
    const int32_t nameSize = frame.GamblingNames ? 38 : 40;

    std::vector<ColumnDef> columns = {
        StringCol("Id", 8),
        Col("Counter", AutoInc),
        Col("CorrectedG", Boolean),
        Col("CorrectedC", Boolean),
        Col("Void", Boolean),
        Col("Printed", Boolean),
        Col("Summary", Boolean),
        Col("Mag", Boolean),
        Col("Foreign", Boolean),
    };
    if (frame.Cfsp) columns.push_back(StringCol("CFSP", 2));
    columns.push_back(StringCol("TINType", 3));
    if (frame.TinIndicator) columns.push_back(Col("TINIndicator", Boolean));
    columns.insert(columns.end(), {
        StringCol("TIN", 9),
        StringCol("Name1", nameSize),
        StringCol("Name2", nameSize),
        StringCol("NameControl", 4),
        StringCol("Street", nameSize),
        StringCol("Street2", nameSize),
        StringCol("Street3", nameSize),
        StringCol("Apartment", 4),
        StringCol("City", 25),
        StringCol("State", 2),
        StringCol("Zip", 5),
        StringCol("ZipExt", 4),
    });
    if (!frame.GamblingNames) columns.push_back(StringCol("DeliveryPoint", 2));
    if (frame.Account) columns.push_back(StringCol("Account", 20));

    columns.insert(columns.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));

    columns.insert(columns.end(), {
        Col("CreateDate", DateTime),
        StringCol("CreateUser", 15),
        Col("UpdateDate", DateTime),
        StringCol("UpdateUser", 15),
        StringCol("BulkTinResult", 1),
        Col("BulkTinId", Integer),
    });
    columns.insert(columns.end(), frame.InsideTail.begin(), frame.InsideTail.end());
    columns.insert(columns.end(), {
        StringCol("Email", 40),
        Col("CreateDay", Date),
        Col("UpdateDay", Date),
        StringCol("RGuid", 38),
        Col("W9Date", Date),
        Col("B1Date", Date),
        Col("B2Date", Date),
        MemoCol("Notes", 128),
    });
    return columns;
}

// The index list of a return table, the key index first.
std::vector<IndexDef> Form1099Indexes(const Form1099IndexFrame& frame) {
    constexpr IndexKind lookup = IndexKind::CaseInsensitive;
    std::vector<IndexDef> indexes = {
        {"IX_DEFAULT", "Counter", IndexKind::Primary},
        {"IX_BULKTINID", "BulkTinId", lookup},
    };
    if (frame.AfterBulkTinId) indexes.push_back(*frame.AfterBulkTinId);
    indexes.push_back({"IX_TIN", "TIN", lookup});
    indexes.push_back({"IX_NAMECONTROL", "NameControl", lookup});
    if (!frame.Apartment.empty()) indexes.push_back({"IX_APARTMENT", frame.Apartment, lookup});
    indexes.push_back({"IX_NAME1", frame.Name1, lookup});
    indexes.insert(indexes.end(), frame.Lookups.begin(), frame.Lookups.end());
    if (frame.Zip) indexes.push_back({"IX_ZIP", "Zip;ZipExt;DeliveryPoint;Name1", lookup});
    return indexes;
}

TableSchema Form1099Table(std::string prefix, const Form1099Frame& frame, std::vector<ColumnDef> own,
                          const Form1099IndexFrame& indexes = {}) {
    return {std::move(prefix), true, Form1099Columns(frame, std::move(own)), Form1099Indexes(indexes)};
}

} // namespace

std::vector<TableSchema> MakeForm1099FamilySchemas() {
    using enum ColumnType;
    const Form1099Frame plain;
    const Form1099Frame withCfsp{.Cfsp = true};

    std::vector<TableSchema> tables;
    tables.reserve(28);

    // 1099-MISC
    tables.push_back(Form1099Table("T00A", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("FATCA", Boolean),
        Col("Rents", Currency),
        Col("Royalties", Currency),
        Col("Other", Currency),
        Col("Federal", Currency),
        Col("Fishing", Currency),
        Col("Medical", Currency),
        Col("Nonemployee", Currency),
        Col("Substitute", Currency),
        Col("DirectSalesIndicator", Boolean),
        Col("CropInsurance", Currency),
        Col("ExcessGoldenParachute", Currency),
        Col("AttorneyFees", Currency),
        Col("FishPurchased", Currency),
        Col("Sec409A", Currency),
        Col("Nonqual", Currency),
        StringCol("State1", 2),
        Col("State1Income", Currency),
        Col("State1IncomeTax", Currency),
        StringCol("State2", 2),
        Col("State2Income", Currency),
        Col("State2IncomeTax", Currency),
    }));

    // 1099-NEC
    tables.push_back(Form1099Table("T0NE", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("Nonemployee", Currency),
        Col("DirectSalesIndicator", Boolean),
        Col("Federal", Currency),
        StringCol("State1", 2),
        Col("State1Income", Currency),
        Col("State1IncomeTax", Currency),
        StringCol("State2", 2),
        Col("State2Income", Currency),
        Col("State2IncomeTax", Currency),
    }));

    // 1099-DIV
    tables.push_back(Form1099Table("T001", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("FATCA", Boolean),
        Col("Ordinary", Currency),
        Col("QualifiedDividends", Currency),
        Col("Capital", Currency),
        Col("S1250", Currency),
        Col("S1202", Currency),
        Col("Collectibles", Currency),
        Col("S897ordinary", Currency),
        Col("S897capital", Currency),
        Col("Nondividend", Currency),
        Col("Federal", Currency),
        Col("S199A", Currency),
        Col("Investment", Currency),
        Col("ForeignTax", Currency),
        StringCol("ForeignCountry", 10),
        Col("Cash", Currency),
        Col("NonCash", Currency),
        Col("Exempt", Currency),
        Col("Private", Currency),
        StringCol("State1", 2),
        Col("State1Tax", Currency),
        StringCol("State2", 2),
        Col("State2Tax", Currency),
    }));

    // 1099-INT
    tables.push_back(Form1099Table("T006", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("FATCA", Boolean),
        Col("InterestIncome", Currency),
        Col("Early", Currency),
        Col("InterestOnBonds", Currency),
        Col("Federal", Currency),
        Col("Investment", Currency),
        Col("ForeignTax", Currency),
        StringCol("ForeignCountry", 10),
        Col("TaxExempt", Currency),
        Col("PrivateActivity", Currency),
        Col("MarketDiscount", Currency),
        Col("BondPremium", Currency),
        Col("BondPremiumOnTreasury", Currency),
        Col("BondPremiumOnExemptBond", Currency),
        StringCol("CUSIP", 13),
        StringCol("State1", 2),
        Col("State1Tax", Currency),
        StringCol("State2", 2),
        Col("State2Tax", Currency),
    }));

    // 1099-K: the payment settlement entity and the kind of transactions
    // stand inside the tail.
    tables.push_back(Form1099Table("T0MC",
        {.Cfsp = true,
         .InsideTail = {
             StringCol("PSEName", 40),
             StringCol("PSEPhone", 15),
             Col("TypePC", Boolean),
             Col("TypeTP", Boolean),
         }},
        {
            Col("SecondTINNotice", Boolean),
            StringCol("MCC", 4),
            Col("NumTrx", Integer),
            Col("Gross", Currency),
            Col("CardNotPresent", Currency),
            Col("Federal", Currency),
            Col("Jan", Currency),
            Col("Feb", Currency),
            Col("Mar", Currency),
            Col("Apr", Currency),
            Col("May", Currency),
            Col("Jun", Currency),
            Col("Jul", Currency),
            Col("Aug", Currency),
            Col("Sep", Currency),
            Col("Oct", Currency),
            Col("Nov", Currency),
            Col("Dec", Currency),
            StringCol("State1", 2),
            Col("State1Tax", Currency),
            StringCol("State2", 2),
            Col("State2Tax", Currency),
        }));

    // 1099-OID
    tables.push_back(Form1099Table("T00D", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("FATCA", Boolean),
        Col("Original", Currency),
        Col("Other", Currency),
        Col("Early", Currency),
        Col("Federal", Currency),
        Col("MarketDiscount", Currency),
        Col("AcquisitionPremium", Currency),
        StringCol("Description1", 26),
        StringCol("Description2", 26),
        StringCol("Description3", 26),
        Col("OriginalUS", Currency),
        Col("Investment", Currency),
        Col("BondPremium", Currency),
        Col("TaxExemptOID", Currency),
        StringCol("State1", 2),
        Col("State1Tax", Currency),
        StringCol("State2", 2),
        Col("State2Tax", Currency),
    }));

    // 1099-PATR
    tables.push_back(Form1099Table("T007", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("Patronage", Currency),
        Col("NonPatronage", Currency),
        Col("PerUnitRetain", Currency),
        Col("Federal", Currency),
        Col("Redemption", Currency),
        Col("DomesticDeduction", Currency),
        Col("QualifiedPayments", Currency),
        Col("QualifiedItems", Currency),
        Col("SSTBItems", Currency),
        Col("InvestmentCredit", Currency),
        Col("WorkOpportunityCredit", Currency),
        Col("Box12", Currency),
        StringCol("Box12Type", 9),
        Col("SpecCoop", Boolean),
    }));

    // 1099-A
    tables.push_back(Form1099Table("T004", plain, {
        Col("Acquired", Date),
        Col("Responsible", Boolean),
        Col("Balance", Currency),
        Col("FairMarket", Currency),
        StringCol("Description1", 26),
        StringCol("Description2", 26),
    }));

    // 1099-B: one row per transaction.
    tables.push_back(Form1099Table("T00B", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("FATCA", Boolean),
        StringCol("Cusip", 13),
        StringCol("CB8949", 1),
        StringCol("Description", 30),
        Col("Acquisition", Date),
        Col("Disposition", Date),
        Col("Proceeds", Currency),
        Col("Cost", Currency),
        Col("Accrued", Currency),
        Col("WashSaleLoss", Currency),
        Col("ShortTerm", Boolean),
        Col("LongTerm", Boolean),
        Col("Ordinary", Boolean),
        Col("Collectibles", Boolean),
        Col("QOF", Boolean),
        Col("Federal", Currency),
        Col("Noncovered", Boolean),
        Col("Gp", Boolean),
        Col("Gplc", Boolean),
        Col("LossNotAllowed", Boolean),
        Col("Profit", Currency),
        Col("UnrealLastYear", Currency),
        Col("UnrealThisYear", Currency),
        Col("Aggregate", Currency),
        Col("BasisReported", Boolean),
        Col("Bartering", Currency),
        StringCol("State1", 2),
        Col("State1Tax", Currency),
        StringCol("State2", 2),
        Col("State2Tax", Currency),
    }));

    // 1099-C
    tables.push_back(Form1099Table("T005", plain, {
        Col("Canceled", Date),
        Col("Amount", Currency),
        Col("Interest", Currency),
        StringCol("Description1", 26),
        StringCol("Description2", 26),
        StringCol("Description3", 26),
        Col("Liable", Boolean),
        StringCol("ECode", 1),
        Col("FairMarket", Currency),
    }));

    // 1099-CAP
    tables.push_back(Form1099Table("T00P", plain, {
        Col("TransactionDate", Date),
        Col("Receipts", Currency),
        Col("Shares", Integer),
        StringCol("Classes", 12),
    }));

    // 1099-G
    tables.push_back(Form1099Table("T00F", withCfsp, {
        Col("SecondTINNotice", Boolean),
        Col("Box1", Currency),
        Col("Box2", Currency),
        StringCol("Box3", 4),
        Col("Box4", Currency),
        Col("Box5", Currency),
        Col("Box6", Currency),
        Col("Box7", Currency),
        Col("Box8", Boolean),
        Col("Box9", Currency),
        Col("BlankBox", Currency),
        StringCol("State1", 2),
        Col("State1Tax", Currency),
        StringCol("State2", 2),
        Col("State2Tax", Currency),
    }));

    // 1099-Q
    tables.push_back(Form1099Table("T00Q", plain, {
        Col("Box1", Currency),
        Col("Box2", Currency),
        Col("Box3", Currency),
        Col("Box4", Boolean),
        Col("Box5P", Boolean),
        Col("Box5S", Boolean),
        Col("Box5C", Boolean),
        Col("Box6", Boolean),
        Col("FMV", Currency),
        StringCol("DistCode", 1),
    }));

    // 1099-R: each of the two states has its own locality.
    tables.push_back(Form1099Table("T009", withCfsp, {
        StringCol("RothDate", 4),
        Col("FATCA", Boolean),
        Col("DateOfPayment", Date),
        Col("Gross", Currency),
        Col("Taxable", Currency),
        Col("TaxableNotDetermined", Boolean),
        Col("TotalDist", Boolean),
        Col("Capital", Currency),
        Col("Federal", Currency),
        Col("Employee", Currency),
        Col("NetUnreal", Currency),
        StringCol("DistCode", 2),
        Col("IRASEP", Boolean),
        Col("Other", Currency),
        Col("OtherPct", SmallInt),
        Col("YourPct", SmallInt),
        Col("TotalEmployee", Currency),
        Col("InRothRollover", Currency),
        StringCol("State1", 2),
        Col("State1Tax", Currency),
        Col("State1Dist", Currency),
        StringCol("Local1", 12),
        Col("Local1Tax", Currency),
        Col("Local1Dist", Currency),
        StringCol("State2", 2),
        Col("State2Tax", Currency),
        Col("State2Dist", Currency),
        StringCol("Local2", 12),
        Col("Local2Tax", Currency),
        Col("Local2Dist", Currency),
    }));

    // 1099-S
    tables.push_back(Form1099Table("T00S", plain, {
        Col("Closing", Date),
        Col("Gross", Currency),
        StringCol("Description1", 26),
        StringCol("Description2", 26),
        StringCol("Description3", 26),
        StringCol("Description4", 26),
        Col("Receive", Boolean),
        Col("ForeignTransferor", Boolean),
        Col("Tax", Currency),
    }));

    // 1099-LTC: the insured person beside the policyholder of the head.
    tables.push_back(Form1099Table("T00T", plain, {
        Col("Qualified", Boolean),
        Col("Box1", Currency),
        Col("Box2", Currency),
        Col("PerDiem", Boolean),
        Col("Reimbursed", Boolean),
        StringCol("InsTIN", 9),
        StringCol("InsName1", 26),
        StringCol("InsName2", 26),
        StringCol("InsStreet", 26),
        StringCol("InsStreet2", 26),
        StringCol("InsStreet3", 26),
        StringCol("InsCity", 13),
        StringCol("InsState", 2),
        StringCol("InsZip", 9),
        Col("Chronic", Boolean),
        Col("Terminal", Boolean),
        Col("Certified", Date),
    }));

    // 1099-SA
    tables.push_back(Form1099Table("T00M", plain, {
        Col("Box1", Currency),
        Col("Box2", Currency),
        StringCol("DistributionCode", 1),
        Col("Box4", Currency),
        Col("Box5HSA", Boolean),
        Col("Box5Archer", Boolean),
        Col("Box5MSA", Boolean),
    }));

    // 1098: IX_APARTMENT also orders by the period occupied.
    tables.push_back(Form1099Table("T003", plain,
        {
            Col("TotalShares", Float),
            Col("OwnedFrom", Date),
            Col("OwnedTo", Date),
            Col("MntPaidPct", Float),
            Col("Interest", Currency),
            Col("Principal", Currency),
            Col("Origination", Date),
            Col("Refund", Currency),
            Col("Insurance", Currency),
            Col("PointsPaid", Currency),
            Col("RETax", Currency),
            Col("Amortization", Currency),
            Col("CapitalReserve", Currency),
            Col("PropertyIndicator", Boolean),
            StringCol("PropertyAddress1", 26),
            StringCol("PropertyAddress2", 26),
            StringCol("PropertyAddress3", 26),
            StringCol("PropertyAddress4", 26),
            StringCol("PropertyAddress5", 26),
            Col("NumProperties", Integer),
            StringCol("Desc1", 30),
            StringCol("Desc2", 30),
            Col("Acquisition", Date),
        },
        {.Apartment = "Apartment;OwnedFrom;OwnedTo"}));

    // 1098-C: vehicles are looked up by identification number, not account.
    tables.push_back(Form1099Table("T00X", plain,
        {
            Col("Box1", Date),
            StringCol("Box2a", 10),
            StringCol("Box2b", 4),
            StringCol("Box2c", 11),
            StringCol("Box2d", 11),
            StringCol("Box3", 25),
            Col("Box4a", Boolean),
            Col("Box4b", Date),
            Col("Box4c", Currency),
            Col("Box5a", Boolean),
            Col("Box5b", Boolean),
            StringCol("Box5c", 58),
            Col("Box6a", Boolean),
            Col("Box6b", Currency),
            Col("Box6c", Boolean),
            StringCol("Box6cDesc", 58),
            Col("Box7", Boolean),
        },
        {.Lookups = {{"IX_VIN", "Box3", IndexKind::CaseInsensitive}}}));

    // 1098-E
    tables.push_back(Form1099Table("T002", plain, {
        Col("Box1", Currency),
        Col("Box2", Boolean),
    }));

    // 1098-F: no account; returns are looked up by case number.
    tables.push_back(Form1099Table("T0FP", {.Account = false},
        {
            Col("Total", Currency),
            Col("Violation", Currency),
            Col("Restitution", Currency),
            Col("Compliance", Currency),
            Col("OrderDate", Date),
            StringCol("Court", 26),
            StringCol("CaseNumber", 26),
            StringCol("CaseName", 26),
            StringCol("Code", 9),
        },
        {.Apartment = "", .Lookups = {{"IX_CASE", "CaseNumber", IndexKind::CaseInsensitive}}}));

    // 1098-T: the recipient of the head is the student.
    tables.push_back(Form1099Table("T008", {.TinIndicator = true}, {
        Col("Box1", Currency),
        Col("Box4", Currency),
        Col("Box5", Currency),
        Col("Box6", Currency),
        Col("Box7", Boolean),
        Col("Halftime", Boolean),
        Col("Graduate", Boolean),
        Col("Box10", Currency),
    }));

    // 3921 and 3922 add IX_GRANTED on the grant date.
    const Form1099IndexFrame stockOptionIndexes{
        .AfterBulkTinId = IndexDef{"IX_GRANTED", "OptionGranted", IndexKind::CaseInsensitive}};

    // 3921
    tables.push_back(Form1099Table("T00N", plain,
        {
            Col("OptionGranted", Date),
            Col("OptionExercised", Date),
            Col("SharePrice", Currency),
            Col("FMV", Currency),
            Col("SharesTransferred", Float),
            StringCol("Other1", 25),
            StringCol("Other2", 25),
            StringCol("Other3", 25),
            StringCol("Other4", 25),
        },
        stockOptionIndexes));

    // 3922
    tables.push_back(Form1099Table("T00Z", plain,
        {
            Col("OptionGranted", Date),
            Col("OptionExercised", Date),
            Col("FMVG", Currency),
            Col("FMVE", Currency),
            Col("SharePrice", Currency),
            Col("SharesTransferred", Float),
            Col("TransferDate", Date),
            Col("SharePriceDetermined", Currency),
        },
        stockOptionIndexes));

    // 5498
    tables.push_back(Form1099Table("T00L", withCfsp, {
        Col("IRA", Currency),
        Col("Rollover", Currency),
        Col("RothIRAConversion", Currency),
        Col("Rechar", Currency),
        Col("FairMarket", Currency),
        Col("LifeInsurance", Currency),
        Col("IRAInd", Boolean),
        Col("SEPInd", Boolean),
        Col("SIMPLEInd", Boolean),
        Col("RothIRAInd", Boolean),
        Col("SEP", Currency),
        Col("SIMPLE", Currency),
        Col("RothIRA", Currency),
        Col("RMDInd", Boolean),
        Col("Box12a", Date),
        Col("Box12b", Currency),
        Col("Box13a", Currency),
        StringCol("Box13b", 4),
        StringCol("Box13c", 8),
        Col("Box14a", Currency),
        StringCol("Box14b", 2),
        Col("Box15a", Currency),
        StringCol("Box15b", 2),
    }));

    // 5498-ESA
    tables.push_back(Form1099Table("T00V", plain, {
        Col("Box1", Currency),
        Col("Box2", Currency),
    }));

    // 5498-SA
    tables.push_back(Form1099Table("T00K", plain, {
        Col("Box1", Currency),
        Col("Box2", Currency),
        Col("Box3", Currency),
        Col("Box4", Currency),
        Col("Box5", Currency),
        Col("Box6HSA", Boolean),
        Col("Box6Archer", Boolean),
        Col("Box6MSA", Boolean),
    }));

    // W-2G: shorter names, no delivery point, and indexes of its own for
    // finding a win by transaction, date and amount.
    tables.push_back(Form1099Table("T00W", {.GamblingNames = true},
        {
            Col("Box1", Currency),
            Col("Box2", Date),
            StringCol("Box3Type", 1),
            Col("Box3Amount", Currency),
            Col("Box4", Currency),
            StringCol("Box5", 15),
            StringCol("Box6", 5),
            Col("Box7", Currency),
            StringCol("Box8", 5),
            StringCol("Box10", 5),
            StringCol("Box11", 15),
            StringCol("Box12", 15),
            StringCol("Box13", 2),
            Col("Box14", Currency),
            Col("Box15", Currency),
            Col("Box16", Currency),
            Col("Box17", Currency),
            StringCol("Box18", 15),
        },
        {.Name1 = "Name1;Box2",
         .Lookups = {{"IX_TRX", "Box5", IndexKind::CaseInsensitive},
                     {"IX_DATEWON", "Box2;Name1", IndexKind::CaseInsensitive},
                     {"IX_WINNINGS", "Box1;Name1", IndexKind::CaseInsensitive}},
         .Zip = false}));

    return tables;
}

} // namespace datamodel
