// Edit pictures: the patterns that say which texts an edit accepts, as the
// preferences' barcode-id edits use them ("###", or the mailer id's
// "{0,1,2,3,4,5,6,7,8}{#####},9{########}"). Pure functions; any thread.
//
// Picture characters:
//   #   a digit                     ?   a letter
//   &   a letter (taken upper case) @   any character
//   !   any character (upper case)  ;   the next character stands for itself
//   *n  the next element n times    *   the next element any number of times
//   [ ] what is inside is optional  { } a group
//   ,   separates alternatives of the group it stands in (or of the whole
//       picture)
// Any other character stands for itself (letters without regard to case).
#pragma once

#include <string_view>

namespace shell {

// Whether the whole of `text` matches `picture`. A picture that cannot be
// read (an unclosed group, a "*" with nothing after it) matches nothing.
bool PictureMatches(std::string_view picture, std::string_view text);

} // namespace shell
