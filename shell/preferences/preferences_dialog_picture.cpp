// Edit pictures (see preferences_dialog_picture.h): the picture is read into
// a small tree of alternatives, sequences and elements, which is matched
// against the text with backtracking. Texts and pictures are a few
// characters long, so the search stays small.
#include "shell/preferences/preferences_dialog_picture.h"

#include <cctype>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace shell {

namespace {

// Answers whether a whole text fits an edit picture. PictureReader turns the picture into nested
// choices, sequences and elements in one pass from left to right, and the Match functions then
// walk that tree. Each matcher is handed a continuation that stands for everything still to be
// matched after it; when the continuation returns false, the matcher tries its next possibility.
// The tree is local to PictureMatches and the continuations capture by reference, which holds
// because all matching ends before the call returns.
struct PictureAlternatives;

// One element: a character class or literal, or a group, possibly
// optional, repeated `count` times (-1: any number of times).
struct PictureElement {
    enum class Kind : unsigned char { Literal, Digit, Letter, Any, Group };
    Kind kind = Kind::Literal;
    char literal = 0;
    // Set for Kind::Group and null for the other kinds. A shared_ptr may name PictureAlternatives
    // while that type is still incomplete, and it keeps elements copyable; copies share one group.
    std::shared_ptr<PictureAlternatives> group;
    bool optional = false;
    int count = 1;
};

using PictureSequence = std::vector<PictureElement>;

struct PictureAlternatives {
    std::vector<PictureSequence> choices;
};

class PictureReader {
public:
    explicit PictureReader(std::string_view picture) : picture_(picture) {}

    // The whole picture; std::nullopt when it cannot be read.
    std::optional<PictureAlternatives> ReadAll() {
        // The NUL stands for "no closer". A NUL inside the picture would stop the reading early,
        // and the position check below then rejects the picture.
        auto all = ReadAlternatives('\0');
        if (!all || pos_ != picture_.size()) return std::nullopt;
        return all;
    }

private:
    // Alternatives up to `closer` (not consumed) or the end.
    std::optional<PictureAlternatives> ReadAlternatives(char closer) {
        PictureAlternatives alternatives;
        // There is one choice from the start, so back() is valid before any comma is met. An empty
        // picture thus gives one empty sequence, which accepts only an empty text, and "A,"
        // accepts "A" or nothing.
        alternatives.choices.emplace_back();
        while (pos_ < picture_.size() && picture_[pos_] != closer) {
            if (picture_[pos_] == ',') {
                ++pos_;
                alternatives.choices.emplace_back();
                continue;
            }
            auto element = ReadElement();
            if (!element) return std::nullopt;
            alternatives.choices.back().push_back(std::move(*element));
        }
        return alternatives;
    }

    std::optional<PictureElement> ReadElement() {
        if (pos_ >= picture_.size()) return std::nullopt;
        const char c = picture_[pos_++];
        PictureElement element;
        switch (c) {
        case '#': element.kind = PictureElement::Kind::Digit; break;
        case '?':
        case '&': element.kind = PictureElement::Kind::Letter; break;
        case '@':
        case '!': element.kind = PictureElement::Kind::Any; break;
        case ';':
            if (pos_ >= picture_.size()) return std::nullopt;
            element.literal = picture_[pos_++];
            break;
        case '*': {
            int count = -1;
            if (pos_ < picture_.size() && std::isdigit(static_cast<unsigned char>(picture_[pos_]))) {
                count = 0;
                while (pos_ < picture_.size() && std::isdigit(static_cast<unsigned char>(picture_[pos_])))
                    count = count * 10 + (picture_[pos_++] - '0');
            }
            // Reading the next element by recursion lets a group or an escaped character be
            // repeated: "*3#" is three digits, and "*3;5" matches "555", the semicolon keeping the
            // 5 out of the count.
            auto repeated = ReadElement();
            if (!repeated) return std::nullopt;
            repeated->count = count;
            return repeated;
        }
        case '{':
        case '[': {
            const char closer = c == '{' ? '}' : ']';
            auto inner = ReadAlternatives(closer);
            // ReadAlternatives stops in front of the closer or at the end of the picture; the end
            // here means the group was never closed.
            if (!inner || pos_ >= picture_.size()) return std::nullopt;
            ++pos_;
            element.kind = PictureElement::Kind::Group;
            element.group = std::make_shared<PictureAlternatives>(std::move(*inner));
            element.optional = c == '[';
            break;
        }
        // A closer that belongs to the open group never gets here, so this one has no opener or
        // closes the wrong kind, as in "{#]".
        case '}':
        case ']': return std::nullopt;
        default: element.literal = c; break;
        }
        return element;
    }

    std::string_view picture_;
    size_t pos_ = 0;
};

using PictureContinuation = std::function<bool(size_t)>;

bool MatchPictureAlternatives(const PictureAlternatives& alternatives, std::string_view text, size_t pos,
                              const PictureContinuation& next);

// One occurrence of `element` (ignoring its count and optional flag).
bool MatchPictureOnce(const PictureElement& element, std::string_view text, size_t pos,
                      const PictureContinuation& next) {
    if (element.kind == PictureElement::Kind::Group)
        return MatchPictureAlternatives(*element.group, text, pos, next);
    if (pos >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[pos]);
    bool fits = false;
    switch (element.kind) {
    case PictureElement::Kind::Digit: fits = std::isdigit(c) != 0; break;
    case PictureElement::Kind::Letter: fits = std::isalpha(c) != 0; break;
    case PictureElement::Kind::Any: fits = true; break;
    case PictureElement::Kind::Literal:
        fits = std::toupper(c) == std::toupper(static_cast<unsigned char>(element.literal));
        break;
    case PictureElement::Kind::Group: break;
    }
    return fits && next(pos + 1);
}

// `element` repeated `left` more times (-1: any number, greedy first).
bool MatchPictureRepeated(const PictureElement& element, int left, std::string_view text, size_t pos,
                          const PictureContinuation& next) {
    if (left == 0) return next(pos);
    if (left < 0) {
        // Each further occurrence must consume text, so the search ends.
        const bool more = MatchPictureOnce(element, text, pos, [&](size_t end) {
            // Occurrences are taken as long as they fit and given back one by one. With "*##" and
            // "123" the repeat first takes all three digits, the last "#" finds no text, and the
            // repeat falls back to two so that "#" gets the 3.
            return end > pos && MatchPictureRepeated(element, -1, text, end, next);
        });
        return more || next(pos);
    }
    return MatchPictureOnce(element, text, pos,
                            [&](size_t end) { return MatchPictureRepeated(element, left - 1, text, end, next); });
}

bool MatchPictureSequence(const PictureSequence& sequence, size_t index, std::string_view text, size_t pos,
                          const PictureContinuation& next) {
    if (index == sequence.size()) return next(pos);
    const PictureElement& element = sequence[index];
    const PictureContinuation rest = [&](size_t end) {
        return MatchPictureSequence(sequence, index + 1, text, end, next);
    };
    // The content is tried before the optional element is skipped. With "[#]#" and "5" the group
    // takes the 5, the second "#" fails, and rest(pos) then starts again at position 0 and
    // succeeds.
    if (MatchPictureRepeated(element, element.count, text, pos, rest)) return true;
    return element.optional && rest(pos);
}

bool MatchPictureAlternatives(const PictureAlternatives& alternatives, std::string_view text, size_t pos,
                              const PictureContinuation& next) {
    for (const PictureSequence& choice : alternatives.choices)
        if (MatchPictureSequence(choice, 0, text, pos, next)) return true;
    return false;
}

} // namespace

bool PictureMatches(std::string_view picture, std::string_view text) {
    const std::optional<PictureAlternatives> tree = PictureReader(picture).ReadAll();
    if (!tree) return false;
    // Text left over counts as a failure inside the search, not after it, so a shorter choice that
    // matches first does not hide a longer one: "1,12" accepts "12".
    return MatchPictureAlternatives(*tree, text, 0, [&](size_t end) { return end == text.size(); });
}

} // namespace shell
