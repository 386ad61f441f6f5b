// The built-in country and state lists (see reference_lists.h). The
// definitions are constant expressions, so their shape is checked when the
// file is compiled.
#include "datamodel/reference_lists.h"

namespace datamodel {

constexpr std::array<std::string_view, kBuiltInCountryCount> BuiltInCountries = {
    "AA Aruba", "AC Antigua and Barbuda", "AF Afghanistan", "AG Algeria", "AJ Azerbaijan", "AL Albania",
    "AM Armenia", "AN Andorra", "AO Angola", "AQ American Samoa", "AR Argentina", "AS Australia",
    "AT Ashmore and Cartier Islands", "AU Austria", "AV Anguilla", "AX Akrotiri", "AY Antarctica", "BF Bahamas",
    "BA Bahrain", "FQ Baker Island", "BG Bangladesh", "BB Barbados", "BS Bassas da India", "BO Belarus",
    "BE Belgium", "BH Belize", "BN Benin", "BD Bermuda", "BT Bhutan", "BL Bolivia", "BK Bosnia-Herzegovina",
    "BC Botswana", "BV Bouvet Island", "BR Brazil", "IO British Indian Ocean Territory",
    "VI British Virgin Islands", "BX Brunei", "BU Bulgaria", "UV Burkina Faso", "BM Burma (Myanmar)", "BY Burundi",
    "CB Cambodia", "CM Cameroon", "CA Canada", "CV Cape Verde", "CJ Cayman Islands", "CT Central African Republic",
    "CD Chad", "CI Chile", "CH China", "KT Christmas Island", "IP Clipperton Island", "CK Cocos (Keeling) Islands",
    "CO Colombia", "CN Comoros", "CG Congo (Kinshasa)", "CF Congo (Brazzaville)", "CW Cook Islands",
    "CR Coral Sea Islands", "CS Costa Rica", "IV Cote D'Ivoire", "HR Croatia", "CU Cuba", "UC Curacao", "CY Cyprus",
    "EZ Czech Republic", "DA Denmark", "DX Dhekelia", "DJ Djibouti", "DO Dominica", "DR Dominican Republic",
    "TT East Timor", "EC Ecuador", "EG Egypt", "ES El Salvador", "EK Equatorial Guinea", "ER Eritrea", "EN Estonia",
    "ET Ethiopia", "EU Europa Island", "FK Falkland Islands (Islas Malvinas)", "FM Federated States of Micronesia",
    "FO Faroe Islands", "FJ Fiji", "FI Finland", "FR France", "FG French Guiana", "FP French Polynesia",
    "FS French Southern and Antarctic Land", "GB Gabon", "GA The Gambia", "GZ Gaza Strip", "GG Georgia",
    "GM Germany", "GH Ghana", "GI Gibraltar", "GO Glorioso Islands", "GR Greece", "GL Greenland", "GJ Grenada",
    "GP Guadeloupe", "GT Guatemala", "GK Guernsey", "GU Guam", "GV Guinea", "PU Guinea-Bissau", "GY Guyana",
    "HA Haiti", "HM Heard Island and McDonald Island", "HO Honduras", "HK Hong Kong", "HQ Howland Island",
    "HU Hungary", "IC Iceland", "IN India", "ID Indonesia", "IR Iran", "IZ Iraq", "EI Ireland", "IS Israel",
    "IT Italy", "JM Jamaica", "JN Jan Mayan", "JA Japan", "DQ Jarvis Island", "JE Jersey", "JQ Johnston Atoll",
    "JO Jordan", "JU Juan de Nova Island", "KZ Kazakhstan", "KE Kenya", "KQ Kingman Reef", "KR Kiribati",
    "KN North Korea", "KS South Korea", "KV Kosovo", "KU Kuwait", "KG Kyrgyzstan", "LA Laos", "LG Latvia",
    "LE Lebanon", "LT Lesotho", "LI Liberia", "LY Libya", "LS Liechtenstein", "LH Lithuania", "LU Luxembourg",
    "MC Macau", "MK Macedonia", "MA Madagascar", "MI Malawi", "MY Malaysia", "MV Maldives", "ML Mali", "MT Malta",
    "IM Man, Isle of", "RM Marshall Islands", "MB Martinique", "MR Mauritania", "MP Mauritius", "MF Mayotte",
    "MX Mexico", "MQ Midway Islands", "MD Moldova", "MN Monaco", "MG Mongolia", "MJ Montenegro", "MH Montserrat",
    "MO Morocco", "MZ Mozambique", "WA Nambia", "NR Nauru", "BQ Navassa Island", "NP Nepal", "NL Netherlands",
    "NC New Caledonia", "NZ New Zealand", "NU Nicaragua", "NG Niger", "NI Nigeria", "NE Niue", "NM No Mans Land",
    "NF Norfolk Island", "CQ Northern Mariana Islands", "NO Norway", "MU Oman", "PK Pakistan", "PS Palau",
    "LQ Palmyra Atoll", "PM Panama", "PP Papua New Guinea", "PF Paracel Islands", "PA Paraguay", "PE Peru",
    "RP Philippines", "PC Pitcairn Island", "PL Poland", "PO Portugal", "RQ Puerto Rico", "QA Qatar", "RE Reunion",
    "RO Romania", "RS Russia", "RW Rwanda", "TB St Barthelemy", "SH St Helena", "SC St Kitts and Nevis",
    "ST St Lucia", "RN St Martin", "SB St Pierre and Miquelon", "VC St Vincent and the Grenadines", "WS Samoa",
    "SM San Marino", "TP Sao Tome and Principe", "SA Saudi Arabia", "SG Senegal", "RI Serbia", "SE Seychelles",
    "SL Sierra Leone", "SN Singapore", "NN Sint Maarten", "LO Slovakia", "SI Slovenia", "BP Solomon Islands",
    "SO Somalia", "SF South Africa", "SX South Georgia & Sandwich Islands", "SP Spain", "PG Spratly Islands",
    "CE Sri Lanka", "OD South Sudan", "SU Sudan", "NS Suriname", "SV Svalbard", "WZ Swaziland", "SW Sweden",
    "SZ Switzerland", "SY Syria", "TW Taiwan", "TI Tajikistan", "TZ Tanzania", "TH Thailand", "TO Togo",
    "TL Tokelau", "TN Tonga", "TD Trinidad and Tobago", "TE Tromelin Island", "TS Tunisia", "TU Turkey",
    "TX Turkmenistan", "TK Turks and Caicos Islands", "TV Tuvalu", "UG Uganda", "UP Ukraine",
    "AE United Arab Emirates", "UK United Kingdom", "UY Uruguay", "UZ Uzbekistan", "NH Vanuatu", "VT Vatican City",
    "VE Venezuela", "VM Vietnam", "VQ Virgin Islands", "WQ Wake Island", "WF Wallis and Futuna", "WE West Bank",
    "WI Western Sahara", "YM Yemen", "ZA Zambia", "ZI Zimbabwe",
};

constexpr std::array<BuiltInStateRow, kBuiltInStateCount> BuiltInStates = {{
    {"99", "NJ FLI P.P. #", "", ""},
    {"AA", "Military P.O. AA", "", ""},
    {"AE", "Military P.O. AE", "", ""},
    {"AP", "Military P.O. AP", "", ""},
    {"AL", "Alabama", "01", "01"},
    {"AK", "Alaska", "", "02"},
    {"AZ", "Arizona", "04", "04"},
    {"AR", "Arkansas", "05", "05"},
    {"AS", "American Samoa", "", ""},
    {"CA", "California", "06", "06"},
    {"CO", "Colorado", "07", "08"},
    {"CT", "Connecticut", "08", "09"},
    {"DC", "Dist. of Columbia", "11", "11"},
    {"DE", "Delaware", "10", "10"},
    {"FM", "Fed. of Micronesia", "", ""},
    {"FL", "Florida", "", "12"},
    {"GA", "Georgia", "13", "13"},
    {"GU", "Guam", "", ""},
    {"HI", "Hawaii", "15", "15"},
    {"IA", "Iowa", "", "19"},
    {"ID", "Idaho", "16", "16"},
    {"IL", "Illinois", "", "17"},
    {"IN", "Indiana", "18", "18"},
    {"KS", "Kansas", "20", "20"},
    {"KY", "Kentucky", "", "21"},
    {"LA", "Louisiana", "22", "22"},
    {"MA", "Massachusetts", "25", "25"},
    {"MD", "Maryland", "24", "24"},
    {"ME", "Maine", "23", "23"},
    {"MH", "Marshall Islands", "", ""},
    {"MI", "Michigan", "26", "26"},
    {"MN", "Minnesota", "27", "27"},
    {"MO", "Missouri", "29", "29"},
    {"MS", "Mississippi", "28", "28"},
    {"MT", "Montana", "30", "30"},
    {"NE", "Nebraska", "31", "31"},
    {"NC", "North Carolina", "37", "37"},
    {"ND", "North Dakota", "38", "38"},
    {"MP", "N. Mariana Islands", "", ""},
    {"NH", "New Hampshire", "", "33"},
    {"NJ", "New Jersey", "34", "34"},
    {"NM", "New Mexico", "35", "35"},
    {"NV", "Nevada", "", "32"},
    {"NY", "New York", "", "36"},
    {"OH", "Ohio", "39", "39"},
    {"OK", "Oklahoma", "40", "40"},
    {"OR", "Oregon", "", "41"},
    {"PA", "Pennsylvania", "42", "42"},
    {"PR", "Puerto Rico", "", ""},
    {"RI", "Rhode Island", "44", "44"},
    {"SC", "South Carolina", "45", "45"},
    {"SD", "South Dakota", "", "46"},
    {"TN", "Tennessee", "", "47"},
    {"TX", "Texas", "", "48"},
    {"UT", "Utah", "", "49"},
    {"VA", "Virginia", "", "51"},
    {"VI", "Virgin Islands (US)", "", ""},
    {"VT", "Vermont", "", "50"},
    {"WA", "Washington", "", "53"},
    {"WI", "Wisconsin", "55", "55"},
    {"WV", "West Virginia", "", "54"},
    {"WY", "Wyoming", "", "56"},
}};

namespace {

constexpr std::size_t ReferenceListsCfspCount() {
    std::size_t count = 0;
    for (const BuiltInStateRow& row : BuiltInStates)
        if (!row.CFSP.empty()) ++count;
    return count;
}

constexpr bool ReferenceListsCountriesWellFormed() {
    for (std::string_view text : BuiltInCountries)
        if (text.size() < 4 || text[2] != ' ') return false;
    return true;
}

static_assert(ReferenceListsCfspCount() == kBuiltInCfspStateCount);
static_assert(ReferenceListsCountriesWellFormed(), "two-letter code, one blank, then the name");

} // namespace

} // namespace datamodel
