// ExactCast: the downcast of a pointer to a final class, decided by one
// comparison of the object's dynamic type instead of a dynamic_cast walk of
// the class hierarchy. The table and cursor layers ask for every record
// they read or write which kind of table or bitmap they hold; a final class
// has no subclasses, so the exact type answers the same as dynamic_cast.
#pragma once

#include <type_traits>
#include <typeinfo>

namespace zod {

template <typename To, typename From>
auto ExactCast(From* from) noexcept -> std::conditional_t<std::is_const_v<From>, const To, To>* {
    static_assert(std::is_final_v<To>, "ExactCast needs a final class: a subclass would not match its type");
    static_assert(std::is_polymorphic_v<From>);
    static_assert(std::is_base_of_v<std::remove_cv_t<From>, To>);
    using Result = std::conditional_t<std::is_const_v<From>, const To, To>;
    if (from == nullptr || typeid(*from) != typeid(To)) return nullptr;
    return static_cast<Result*>(from);
}

} // namespace zod
