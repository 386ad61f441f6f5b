// Look-ups in the form registry by number, name and table name (see
// form_registry.h).
#include "datamodel/form_registry.h"

namespace datamodel {

const TFormTypeInfo* FormTypeByNumber(int formType) noexcept {
    if (formType < 0 || formType >= kFormTypeCount) return nullptr;
    return &FormTypes[static_cast<std::size_t>(formType)];
}

int FindFormTypeByName(std::string_view formName) noexcept {
    int found = -1;
    for (int i = 0; i < kFormTypeCount; ++i)
        if (FormTypes[static_cast<std::size_t>(i)].FormName == formName) found = i;
    return found;
}

int FindFormTypeByTableName(std::string_view tableName) noexcept {
    const std::string_view prefix = tableName.substr(0, 4);
    for (int i = 0; i < kFormTypeCount; ++i) {
        const std::string_view rowPrefix = FormTypes[static_cast<std::size_t>(i)].TablePrefix;
        if (!rowPrefix.empty() && rowPrefix == prefix) return i;
    }
    return -1;
}

bool IsFormLocked(std::string_view lockedForms, std::string_view formName) noexcept {
    const int formType = FindFormTypeByName(formName);
    if (formType < 0) return false;
    const auto position = static_cast<std::size_t>(formType);
    return position < lockedForms.size() && lockedForms[position] == '1';
}

bool FormHasBNotice(std::string_view formName) noexcept {
    const int formType = FindFormTypeByName(formName);
    return formType >= 0 && HasFormFlag(FormTypes[static_cast<std::size_t>(formType)], FormFlag::BNotice);
}

bool HasFormFlag(const TFormTypeInfo& form, FormFlag flag) noexcept {
    switch (flag) {
    case FormFlag::TinMatching: return form.TinMatching == "1";
    case FormFlag::EDelivery: return form.EDelivery == "1";
    case FormFlag::BNotice: return form.BNotice == "1";
    }
    return false;
}

FormFamily FamilyOf(const TFormTypeInfo& form) noexcept {
    if (form.Family == "1") return FormFamily::Irs;
    if (form.Family == "2") return FormFamily::Ssa;
    if (form.Family == "3") return FormFamily::Aca;
    return FormFamily::Summary;
}

bool FamilyNamesPeople(FormFamily family) noexcept { return family == FormFamily::Ssa || family == FormFamily::Aca; }

std::string_view FamilyAgency(FormFamily family) noexcept { return family == FormFamily::Ssa ? "SSA" : "IRS"; }

std::optional<std::string_view> TinMatchResultText(int code) noexcept {
    if (code < 0 || code >= static_cast<int>(TinMatchResults.size())) return std::nullopt;
    return TinMatchResults[static_cast<std::size_t>(code)];
}

std::optional<std::string_view> TinMatchResultText(std::string_view code) noexcept {
    bool negative = false;
    if (!code.empty() && (code.front() == '+' || code.front() == '-')) {
        negative = code.front() == '-';
        code.remove_prefix(1);
    }
    if (code.empty()) return std::nullopt;
    int value = 0;
    for (const char c : code) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 8) return std::nullopt; // also keeps long digit strings from overflowing
    }
    if (negative && value != 0) return std::nullopt;
    return TinMatchResultText(value);
}

} // namespace datamodel
