// The shared grammar and table handling of the DDL table statements (see
// ddl_table_manipulation.h).
#include "engine/sql/statements/ddl_table_manipulation.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/table_catalog.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/expressions/default_value_parser.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/ddl_errors.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/storage/metadata/adv_field_defs.h"
#include "engine/storage/metadata/adv_index_defs.h"
#include "platform/text/ansi_case.h"

#include <charconv>
#include <limits>

namespace zod {

namespace {

constexpr TTokenTypeSet kDDLNameTokens{ttIdentifier, ttString, ttBracketedName, ttKeyword};
constexpr TTokenTypeSet kDDLModifierFollowers{ttIdentifier, ttString, ttBracketedName, ttKeyword, ttCloseParen,
                                              ttComma};

// The parser that tells default expressions from literals for every table
// the DDL statements create; it keeps no state.
const TZODDefaultExpressionParser& DDLDefaultParser() {
    static const TZODDefaultValueParser parser;
    return parser;
}

// The advanced type of SQL type name `upper` (first row of the data-type
// table); 0 when there is none.
uint8_t DDLTypeByName(const std::string& upper) {
    for (const TSQLFieldType& row : SQLFieldTypes())
        if (row.SQLName == upper) return row.AdvancedType;
    return 0;
}

// The AUTOINC variant a type name chooses inside AUTOINC(...); 0 when it
// chooses none.
uint8_t DDLAutoincVariant(uint8_t type) {
    switch (type) {
    case adtShortInt: return adtAutoIncShortInt;
    case adtSmallInt: return adtAutoIncSmallInt;
    case adtInteger: return adtAutoInc;
    case adtLargeInt: return adtAutoIncLargeInt;
    case adtByte: return adtAutoIncByte;
    case adtWord: return adtAutoIncWord;
    case adtCardinal: return adtAutoIncCardinal;
    default: return IsAutoIncAdvancedType(type) ? type : 0;
    }
}

bool DDLIsDateWord(const std::string& upper) {
    return upper == "NOW" || upper == "CURRENT_TIMESTAMP" || upper == "CURRENT_TIME" || upper == "CURRENT_DATE" ||
           upper == "SYSDATE";
}

uint8_t DDLCompressionAlgorithm(const std::string& upper) {
    if (upper == "ZLIB") return 1;
    if (upper == "BZIP") return 2;
    if (upper == "PPM") return 3;
    return 0;
}

} // namespace

std::unique_ptr<TZODSQLTable> OpenDDLTargetTable(TZODTableCatalog& catalog, TZODSQLQuery* query,
                                              const std::string& databaseFileName, bool inMemory,
                                              const std::string& tableName) {
    auto table = std::make_unique<TZODSQLTable>(catalog);
    table->TableName = tableName;
    table->DefaultExpressionParser = &DDLDefaultParser();
    if (query != nullptr) {
        table->SessionName = query->GetSessionName();
        table->DatabaseName = query->GetDatabaseName();
        table->InMemory = inMemory || query->GetInMemory();
    } else {
        table->InMemory = inMemory;
    }
    if (!databaseFileName.empty()) {
        // A database file is reached through the open database of that name.
        try {
            catalog.Database(table->SessionName, databaseFileName, false);
        } catch (const EZODException& e) {
            if (e.NativeError() != kErrAccessNoDatabase) throw;
            throw EZODException::CreateFmt(kErrDDLDatabaseFile,
                                           "Cannot open database file '%s': no open database has that name",
                                           databaseFileName);
        }
        table->DatabaseName = databaseFileName;
        table->InMemory = inMemory;
    }
    return table;
}

TZODDDLTableManipulation::TZODDDLTableManipulation(TVADAdodi& lexer, TZODSQLQuery* query,
                                                   TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

void TZODDDLTableManipulation::CopyFieldDef(TZODAdvFieldDef& target, const TSQLFieldDef& source) {
    target.Name = source.Name;
    if (source.TypeGiven) target.DataType = source.DataType;
    if (source.SizeGiven) target.Size = source.Size;
    if (source.NullabilityGiven) target.Required = source.Required;
    if (source.IncrementGiven) target.AutoincIncrement = source.Increment;
    if (source.InitialValueGiven) target.AutoincInitialValue = source.InitialValue;
    if (source.SequenceMinValueGiven) target.AutoincMinValue = source.SequenceMinValue;
    if (source.SequenceMaxValueGiven) target.AutoincMaxValue = source.SequenceMaxValue;
    if (source.CycledGiven) target.AutoincCycled = source.Cycled;
    if (source.BlobBlockSizeGiven) target.BlobBlockSize = source.BlobBlockSize;
    if (source.BlobCompressionAlgorithmGiven) target.BlobCompressionAlgorithm = source.BlobCompressionAlgorithm;
    if (source.BlobCompressionModeGiven) target.BlobCompressionMode = source.BlobCompressionMode;
    if (source.DefaultGiven) target.DefaultValue.Assign(source.DefaultValue, true);
    if (source.MinValueGiven) target.MinValue.Assign(source.MinValue, true);
    if (source.MaxValueGiven) target.MaxValue.Assign(source.MaxValue, true);
}

std::unique_ptr<TZODSQLTable> TZODDDLTableManipulation::OpenDDLTable(TZODSQLQuery* query, bool copyDefinitions) {
    std::unique_ptr<TZODSQLTable> table =
        OpenDDLTargetTable(context_.Catalog(), query, DatabaseFileName, IntoMemory, TableName);
    if (copyDefinitions) {
        table->AdvFieldDefs().Clear();
        for (int32_t i = 0; i < FieldDefs.Count(); ++i) CopyFieldDef(table->AdvFieldDefs().Add(), FieldDefs.Items(i));
    }
    return table;
}

void TZODDDLTableManipulation::ApplyIndexDefs(TZODSQLTable& table) {
    table.IndexDefs().Clear();
    for (const ddl::TZODIndex& index : IndexDefs) {
        std::string name = index.Name;
        std::string fields;
        std::string descFields;
        std::string caseInsFields;
        if (name.empty()) name = index.Primary ? "C_PK" : index.Unique ? "C_Unique" : "i";
        const bool generated = index.Name.empty();
        for (const ddl::TZODIndexField& field : index.Fields) {
            if (generated) name += "$" + field.Name;
            fields += (fields.empty() ? "" : ",") + field.Name;
            if (field.Descending) descFields += (descFields.empty() ? "" : ",") + field.Name;
            if (field.CaseInsensitive) caseInsFields += (caseInsFields.empty() ? "" : ",") + field.Name;
        }
        const auto options = static_cast<uint8_t>((index.Primary ? kIxPrimary : 0) | (index.Unique ? kIxUnique : 0));
        for (TZODAdvIndexDefs* list : {&table.AdvIndexDefs(), &table.RestructureIndexDefs()}) {
            TZODAdvIndexDef& def = list->Add();
            def.Name = name;
            def.Fields = fields;
            def.DescFields = descFields;
            def.CaseInsFields = caseInsFields;
            def.Options = options;
        }
    }
}

void TZODDDLTableManipulation::NextTokenOrEnd(int32_t code) {
    if (!GetNextToken()) RaiseAtPosition(code, kDDLUnexpectedEndMessage);
}

void TZODDDLTableManipulation::CheckEndOfCommand(bool currentConsumed) {
    if (currentConsumed) {
        if (GetNextToken()) RaiseAtToken(kErrDDLTrailingToken, kDDLUnexpectedTokenMessage);
    } else if (Token.TokenType != ttNone) {
        RaiseAtToken(kErrDDLTrailingToken, kDDLUnexpectedTokenMessage);
    }
}

void TZODDDLTableManipulation::NextModifierToken() {
    NextToken(kDDLModifierFollowers, kErrDDLColumnEnd, kDDLCloseOrCommaMessage);
}

void TZODDDLTableManipulation::ParseColumnDefinitions() {
    if (Token.TokenType != ttOpenParen) RaiseTokenExpected(kErrDDLColumnsParen, "(");
    for (;;) {
        NextToken(kDDLNameTokens, kErrDDLColumnName, kDDLFieldNameMessage);
        if (IsKeyword(Token, kwPRIMARY)) {
            ParseIndexElement(true);
        } else if (IsKeyword(Token, kwUNIQUE) || IsKeyword(Token, kwINDEX)) {
            ParseIndexElement(false);
        } else {
            ParseColumn();
        }
        if (Token.TokenType == ttCloseParen) return;
        if (Token.TokenType != ttComma) RaiseAtToken(kErrDDLColumnEnd, kDDLCloseOrCommaMessage);
    }
}

void TZODDDLTableManipulation::ParseIndexElement(bool primary) {
    ddl::TZODIndex index;
    index.Primary = primary;
    if (primary) {
        NextToken({}, 0, "");
        if (IsKeyword(Token, kwKEY)) NextToken({}, 0, "");
    } else {
        if (IsKeyword(Token, kwUNIQUE)) {
            index.Unique = true;
            NextToken({ttKeyword}, kErrDDLIndexKeywordAfterUnique, kDDLIndexKeywordMessage);
        }
        if (!IsKeyword(Token, kwINDEX)) RaiseAtToken(kErrDDLIndexKeyword, kDDLIndexKeywordMessage);
        NextToken({}, 0, "");
    }
    if (Token.TokenType != ttOpenParen) {
        if (!kDDLNameTokens.Contains(Token.TokenType)) RaiseAtToken(kErrDDLIndexName, kDDLIndexNameMessage);
        index.Name = TokenName(Token);
        NextToken({}, 0, "");
        if (Token.TokenType != ttOpenParen) RaiseTokenExpected(kErrDDLColumnsParen, "(");
    }
    ParseIndexColumns(index);
    IndexDefs.push_back(std::move(index));
    NextModifierToken();
}

void TZODDDLTableManipulation::ParseIndexColumns(ddl::TZODIndex& index) {
    for (;;) {
        NextToken(kDDLNameTokens, kErrDDLIndexColumnName, kDDLFieldNameMessage);
        ddl::TZODIndexField field;
        field.Name = TokenName(Token);
        for (;;) {
            NextTokenOrEnd(kErrDDLIndexColumnsEnded);
            if (IsKeyword(Token, kwASC)) {
                field.Descending = false;
            } else if (IsKeyword(Token, kwDESC)) {
                field.Descending = true;
            } else if (IsKeyword(Token, kwCASE)) {
                field.CaseInsensitive = false;
            } else if (IsKeyword(Token, kwNOCASE)) {
                field.CaseInsensitive = true;
            } else if (Token.TokenType == ttComma || Token.TokenType == ttCloseParen) {
                break;
            } else {
                RaiseAtToken(kErrDDLIndexColumnsEnded, kDDLCloseOrCommaMessage);
            }
        }
        index.Fields.push_back(std::move(field));
        if (Token.TokenType == ttCloseParen) return;
    }
}

void TZODDDLTableManipulation::ParseColumn() {
    TSQLFieldDef& field = FieldDefs.Add();
    if (IsKeyword(Token, kwIF)) {
        NextToken({}, 0, "");
        if (!IsKeyword(Token, kwNOT)) RaiseTokenExpected(kErrDDLColumnIfNot, "NOT");
        NextToken({}, 0, "");
        if (!IsKeyword(Token, kwEXISTS)) RaiseTokenExpected(kErrDDLColumnIfExists, "EXISTS");
        NextToken(kDDLNameTokens, kErrDDLColumnName, kDDLFieldNameMessage);
        field.IfNotExists = true;
    }
    field.Name = TokenName(Token);
    NextToken({ttIdentifier, ttBracketedName, ttKeyword}, kErrDDLFieldType,
              "Field type expected, but '%s' found at line %d, column %d");
    ParseFieldType(field);
    ParseColumnModifiers(field);
}

void TZODDDLTableManipulation::ParseFieldType(TSQLFieldDef& field) {
    const uint8_t type = DDLTypeByName(platform::AnsiUpperCase(Token.Text));
    if (type == 0) RaiseAtToken(kErrDDLUnknownType, "Unknown field type '%s' at line %d, column %d");
    field.TypeGiven = true;
    field.DataType = type;
    if (AdvancedTypeHasSize(type)) {
        NextToken({}, 0, "");
        if (Token.TokenType != ttOpenParen)
            RaiseAtToken(kErrDDLSizeParen, "'(' symbol expected, but '%s' found at line %d, column %d");
        NextToken({ttInteger}, kErrDDLSizeValue, "Decimal constant expected, but '%s' found at line %d, column %d");
        int32_t size = 0;
        const auto [end, error] = std::from_chars(Token.Text.data(), Token.Text.data() + Token.Text.size(), size);
        if (error != std::errc() || end != Token.Text.data() + Token.Text.size())
            RaiseAtToken(kErrDDLSizeValue, "Decimal constant expected, but '%s' found at line %d, column %d");
        field.SizeGiven = true;
        field.Size = size;
        NextToken({}, 0, "");
        if (Token.TokenType != ttCloseParen) RaiseAtToken(kErrDDLSizeClose, kDDLCloseOrCommaMessage);
    }
    NextToken({}, 0, "");
    if (IsAutoIncAdvancedType(type) && Token.TokenType == ttOpenParen) {
        ParseAutoincOptions(field);
        NextModifierToken();
    } else if (!kDDLModifierFollowers.Contains(Token.TokenType)) {
        RaiseAtToken(kErrDDLColumnEnd, kDDLCloseOrCommaMessage);
    }
}

int64_t TZODDDLTableManipulation::ParseSignedInteger(int32_t endCode, int32_t notIntegerCode, int32_t rangeCode) {
    NextTokenOrEnd(endCode);
    bool negative = false;
    if (Token.TokenType == ttIdentifier && (Token.Text == "-" || Token.Text == "+")) {
        negative = Token.Text == "-";
        NextTokenOrEnd(endCode);
    }
    if (Token.TokenType != ttInteger) RaiseAtToken(notIntegerCode, kDDLIntegerMessage);
    const std::string text = (negative ? "-" : "") + Token.Text;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) RaiseAtToken(rangeCode, kDDLIntegerMessage);
    return value;
}

void TZODDDLTableManipulation::ParseAutoincOptions(TSQLFieldDef& field) {
    for (;;) {
        NextTokenOrEnd(kErrDDLAutoincOptionsEnded);
        if (Token.TokenType == ttCloseParen) return;
        if (Token.TokenType == ttComma) continue;
        const std::string word = platform::AnsiUpperCase(Token.Text);
        auto number = [&] {
            return ParseSignedInteger(kErrDDLAutoincOptionsEnded, kErrDDLAutoincNumber, kErrDDLAutoincNumberRange);
        };
        if (word == "INCREMENT") {
            field.IncrementGiven = true;
            field.Increment = number();
        } else if (word == "INITIALVALUE" || word == "STARTVALUE") {
            field.InitialValueGiven = true;
            field.InitialValue = number();
        } else if (word == "MINVALUE") {
            field.SequenceMinValueGiven = true;
            field.SequenceMinValue = number();
        } else if (word == "MAXVALUE") {
            field.SequenceMaxValueGiven = true;
            field.SequenceMaxValue = number();
        } else if (word == "CYCLED" || word == "NOCYCLED") {
            field.CycledGiven = true;
            field.Cycled = word == "CYCLED";
        } else if (word == "NOMINVALUE") {
            field.SequenceMinValueGiven = true;
            field.SequenceMinValue = 0;
        } else if (word == "NOMAXVALUE") {
            field.SequenceMaxValueGiven = true;
            field.SequenceMaxValue = std::numeric_limits<int64_t>::max();
        } else if (const uint8_t type = DDLTypeByName(word); type != 0 && field.DataType == adtAutoInc) {
            const uint8_t variant = DDLAutoincVariant(type);
            if (variant == 0)
                RaiseAtToken(kErrDDLAutoincType, "Unsupported Autoinc DataType (%s) found at line %d, column %d");
            field.DataType = variant;
        } else {
            RaiseAtToken(kErrDDLAutoincOption, kDDLUnexpectedTokenMessage);
        }
    }
}

void TZODDDLTableManipulation::ParseColumnModifiers(TSQLFieldDef& field) {
    while (Token.TokenType != ttComma && Token.TokenType != ttCloseParen) {
        const std::string word = Token.TokenType == ttKeyword || Token.TokenType == ttIdentifier
                                     ? platform::AnsiUpperCase(Token.Text)
                                     : std::string();
        if (word == "NOT") {
            if (!GetNextToken() || Token.TokenType != ttKeyword)
                RaiseAtPosition(kErrDDLAfterNot, kDDLUnexpectedEndMessage);
            if (!IsKeyword(Token, kwNULL))
                RaiseAtToken(kErrDDLNullExpected,
                             "'NULL' expected (for NOT NULL), but '%s' found at line %d, column %d");
            field.NullabilityGiven = true;
            field.Required = true;
            NextModifierToken();
        } else if (word == "NULL") {
            field.NullabilityGiven = true;
            field.Required = false;
            NextModifierToken();
        } else if (word == "BLOBBLOCKSIZE" || word == "BLOBCOMPRESSIONMODE") {
            NextToken({ttInteger}, kErrDDLSizeValue, "Decimal constant expected, but '%s' found at line %d, column %d");
            int32_t value = 0;
            std::from_chars(Token.Text.data(), Token.Text.data() + Token.Text.size(), value);
            if (word == "BLOBBLOCKSIZE") {
                field.BlobBlockSizeGiven = true;
                field.BlobBlockSize = value;
            } else {
                field.BlobCompressionModeGiven = true;
                field.BlobCompressionMode = static_cast<uint8_t>(value);
            }
            NextModifierToken();
        } else if (word == "BLOBCOMPRESSIONALGORITHM") {
            NextToken({}, 0, "");
            field.BlobCompressionAlgorithmGiven = true;
            field.BlobCompressionAlgorithm = DDLCompressionAlgorithm(platform::AnsiUpperCase(TokenName(Token)));
            NextModifierToken();
        } else if (word == "DEFAULT") {
            ParseDefault(field);
        } else if (word == "MINVALUE" || word == "MAXVALUE") {
            const int64_t value = ParseSignedInteger(kErrDDLMinMaxValue, kErrDDLMinMaxValue, kErrDDLMinMaxValue);
            TZODVariant& bound = word == "MINVALUE" ? field.MinValue : field.MaxValue;
            bound.SetAsLargeInt(value);
            (word == "MINVALUE" ? field.MinValueGiven : field.MaxValueGiven) = true;
            NextModifierToken();
        } else if (word == "NOMINVALUE" || word == "NOMAXVALUE") {
            TZODVariant& bound = word == "NOMINVALUE" ? field.MinValue : field.MaxValue;
            bound.Clear(bdtLargeInt);
            (word == "NOMINVALUE" ? field.MinValueGiven : field.MaxValueGiven) = true;
            NextModifierToken();
        } else if (word == "PRIMARY" || word == "UNIQUE") {
            ddl::TZODIndex index;
            index.Primary = word == "PRIMARY";
            index.Unique = !index.Primary;
            index.Fields.push_back({field.Name, false, false});
            IndexDefs.push_back(std::move(index));
            NextModifierToken();
            if (word == "PRIMARY" && IsKeyword(Token, kwKEY)) NextModifierToken();
        } else {
            // Other words (column constraints this system does not keep)
            // are passed over.
            NextToken({}, 0, "");
        }
    }
}

void TZODDDLTableManipulation::ParseDefault(TSQLFieldDef& field) {
    NextTokenOrEnd(kErrDDLDefault);
    if (field.DefaultGiven)
        throw EZODException::CreateFmt(kErrDDLDefaultTwice, "default value for column '%s' declared twice", field.Name);
    const TToken first = Token;
    std::string word = platform::AnsiUpperCase(first.Text);
    if (first.TokenType == ttString && word.size() >= 2 && word.front() == '\'' && word.back() == '\'')
        word = word.substr(1, word.size() - 2);
    field.DefaultGiven = true;
    if ((first.TokenType == ttIdentifier || first.TokenType == ttKeyword || first.TokenType == ttString) &&
        DDLIsDateWord(word)) {
        field.DefaultValue.SetAsString(word);
        NextModifierToken();
        return;
    }
    if (first.TokenType == ttString) {
        field.DefaultValue.SetAsString("\"" + first.Text + "\"");
        NextModifierToken();
        return;
    }
    TZODExpression expression(&context_);
    try {
        expression.ParseValueExpression(Query, *Lexer);
        if (expression.IsEmpty()) throw EZODException(kErrDDLDefault, "empty");
        TZODVariant* value = expression.GetValue(true);
        if (value == nullptr || value->IsNull())
            field.DefaultValue.Clear(bdtString);
        else
            field.DefaultValue.SetAsString(value->GetAsString());
    } catch (const EZODException&) {
        throw EZODException::CreateFmt(kErrDDLDefault, "Error parsing parameter '%s' at line %d, column %d",
                                       first.Text, first.Line, first.Column);
    }
    // The first token of the value types the default.
    if (IsKeyword(first, kwNULL)) {
        field.DefaultValue.Clear(bdtString);
    } else if (first.TokenType == ttInteger && !field.DefaultValue.IsNull()) {
        field.DefaultValue.ConvertToType(bdtLargeInt);
    } else if (first.TokenType == ttFloat && !field.DefaultValue.IsNull()) {
        field.DefaultValue.ConvertToType(bdtFloat);
    }
    GetCurrentToken();
}

} // namespace zod
