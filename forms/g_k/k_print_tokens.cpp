// The 1099-K form-image tokens read from the client as well as the return:
// the filer's role check boxes and the PSE's name and telephone (see
// k_hooks.h).
#include "forms/g_k/k_filer_role.h"
#include "forms/g_k/k_hooks.h"

#include "formkit/description/form_image_tokens.h"

namespace forms::g_k {

std::optional<std::string> KHooks::TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                              const formkit::FormDescription& /*form*/, std::string_view token) const {
    const KFilerFlags flags{client.Flag("T99KPSE"), client.Flag("T99KEPF"), client.Flag("T99KTPP")};
    if (token == "~P") return formkit::CheckBoxText(flags.pse);
    if (token == "~E") return formkit::CheckBoxText(flags.epf || flags.tpp);
    if (token != "~PSENAME" && token != "~PSEPHONE") return std::nullopt;
    const KPseToUse pse = KPseToUseOf(flags, client.Text("T99KPSEName"), client.Text("T99KPSEPhone"),
                                      record.Text("PSEName"), record.Text("PSEPhone"));
    return token == "~PSENAME" ? pse.name : pse.phone;
}

} // namespace forms::g_k
