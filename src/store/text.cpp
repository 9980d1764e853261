/*
 * Converts between the Windows-1252 bytes the data files hold and Unicode. One UTF-8 decoder,
 * NextUtf8, is the step that DecodeUtf8, IsUtf8, Utf8ToCp1252 and PlainLetters all use. Bytes 0x80
 * to 0x9F go through the kHighControls table in both directions, and every other byte stands for
 * the code point of its own value. FoldByte is the single case rule shared by FoldCase,
 * EqualIgnoringCase and ListOrderLess, so lookups and list order agree. CheckStorable decides
 * whether typed text fits the code page and, for the recipe file, holds no mark character;
 * UnstorableText turns its answer into words for the user.
 */
#include "store/text.h"

#include <algorithm>
#include <array>

#include "store/recipe_format.h"

namespace quillamet {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones stay C1 controls.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};


}  // namespace

// The caller must keep i below text.size(), since text[i] is read unchecked. On any failure i is
// left where it was, so a caller that wants to skip a bad byte must move i itself.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // The last continuation byte sits at i + extra, so that index must be below the size. A lone
    // lead byte C3 at the end of the text gives 0 + 1 >= 1 and is refused.
    if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms are refused by the least value each length may carry: C0 80 decodes to 0,
    // which is below 0x80. Surrogates and anything past U+10FFFF are refused too.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += 1 + static_cast<std::size_t>(extra);
    return cp;
}

std::optional<std::u32string> DecodeUtf8(std::string_view in) {
    std::u32string out;
    // The byte count bounds the number of code points, since each one takes at least one byte.
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const auto cp = NextUtf8(in, i);
        if (!cp) return std::nullopt;
        out += *cp;
    }
    return out;
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (!NextUtf8(bytes, i)) return false;
    }
    return true;
}

// Writes the form for the code point's range; for example, U+00E9 is below 0x800 and becomes C3
// A9. The last branch takes every value from 0x10000 up.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Empty text, or text made only of blanks, gives an empty view.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

char32_t Cp1252ToUnicode(unsigned char byte) {
    // Only 0x80 to 0x9F need the table; every other byte has the code point of its own value.
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t cp) {
    // The reverse of Cp1252ToUnicode: the same-value ranges first, then a linear search of the 32
    // table entries. That search also finds the C1 controls the table keeps, so every byte
    // round-trips.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::u32string DecodeCp1252(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (char c : bytes) out += Cp1252ToUnicode(static_cast<unsigned char>(c));
    return out;
}

std::optional<std::string> EncodeCp1252(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        const auto byte = UnicodeToCp1252(cp);
        // One character outside the code page fails the whole text; no partial result is returned.
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
    // Both steps must succeed: malformed UTF-8 and a character outside the code page each give
    // nothing.
    const auto decoded = DecodeUtf8(utf8);
    if (!decoded) return std::nullopt;
    return EncodeCp1252(*decoded);
}

unsigned char FoldByte(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
    // In this range the upper-case letters sit 0x20 below their lower-case forms; 0xD7 is left out
    // and keeps its value.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 0x20);
    switch (b) {
        case 0x8A: return 0x9A;  // Š
        case 0x8C: return 0x9C;  // Œ
        case 0x8E: return 0x9E;  // Ž
        case 0x9F: return 0xFF;  // Ÿ
        default: return b;
    }
}

std::string FoldCase(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldByte(static_cast<unsigned char>(a[i])) != FoldByte(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Gives a strict order. Folded bytes decide first; otherwise a folded prefix comes before the
// longer text. For "apple" and "Apple", folded and size are equal, so the exact bytes decide: 'A'
// (0x41) is below 'a' (0x61), so "Apple" comes first.
bool ListOrderLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto fa = FoldByte(static_cast<unsigned char>(a[i]));
        const auto fb = FoldByte(static_cast<unsigned char>(b[i]));
        if (fa != fb) return fa < fb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Equal when folded: the exact bytes decide, as unsigned values.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

// Stops at the first character that fails. The code-page test comes before the mark test, so a
// character failing both is reported as NotInCodePage; only RecipeFile text is tested for marks.
std::optional<TextProblem> CheckStorable(std::u32string_view text, TextUse use) {
    for (char32_t cp : text) {
        const auto byte = UnicodeToCp1252(cp);
        if (!byte) return TextProblem{TextProblem::Kind::NotInCodePage, cp};
        if (use == TextUse::RecipeFile && IsRecipeMark(*byte)) {
            return TextProblem{TextProblem::Kind::MarkCharacter, cp};
        }
    }
    return std::nullopt;
}

std::optional<TextProblem> CheckStorableBytes(std::string_view bytes, TextUse use) {
    return CheckStorable(DecodeCp1252(bytes), use);
}

std::string UnstorableText(std::u32string_view text, TextUse use, std::string_view what) {
    // With no problem found the message still reads whole, using these defaults.
    const auto problem = CheckStorable(text, use);
    std::string which = "A character";
    std::string why = "the data files cannot hold it.";
    if (problem) {
        const char32_t c = problem->character;
        // CheckStorable stops at the first failure, so the first occurrence of the reported
        // character is that character itself. The prefix before it therefore holds only code-page
        // characters, and encoding it succeeds.
        const std::size_t at = text.find(c);
        const auto byte = UnicodeToCp1252(c);
        if (problem->kind == TextProblem::Kind::MarkCharacter) why = "the recipe file uses it as a mark.";
        // Controls are handled first, since they cannot be shown even when the code page holds
        // them. A character the page holds is quoted as its own byte; one it lacks is placed by
        // the text before it.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            which = "An invisible control character";
        } else if (byte) {
            which = "The character \"" + std::string(1, static_cast<char>(*byte)) + "\"";
        } else if (at > 0) {
            // A character the files cannot hold cannot be shown in this text either:
            // name the place by what comes before it.
            which = "The character after \"" + EncodeCp1252(text.substr(0, at)).value_or("") + "\"";
        } else {
            which = "The first character";
        }
    }
    return which + " cannot be used in " + std::string(what) + ": " + why + "\n\nPlease type it without that character.";
}

std::string PlainLetters(std::string_view utf8, bool* changed) {
    // The plain letter of each of U+0100 to U+017F; '?' where Windows-1252 holds the
    // letter itself (Œ œ Š š Ÿ Ž ž) or two letters stand for it (Ĳ ĳ).
    static constexpr std::string_view kLatinExtendedA =
        "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "Ii??JjKkkLlLlLlL"
        "lLlNnNnNnnNnOoOo" "Oo??RrRrRrSsSsSs" "??TtTtTtUuUuUuUu" "UuUuWwYy?ZzZz??s";
    std::string out;
    out.reserve(utf8.size());
    bool any = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const auto cp = NextUtf8(utf8, i);
        if (!cp) {
            out += utf8[start];
            // NextUtf8 leaves i unchanged on failure, so the bad byte is copied as it is and i is
            // moved past it here; without this the loop would never advance.
            i = start + 1;
            continue;
        }
        // Only letters of U+0100 to U+017F that the code page lacks are replaced. Letters it holds
        // fail this test and are copied unchanged, so their '?' entries are never read.
        if (*cp >= 0x100 && *cp <= 0x17F && !UnicodeToCp1252(*cp)) {
            const char plain = kLatinExtendedA[*cp - 0x100];
            if (plain != '?') {
                out += plain;
                any = true;
                continue;
            }
            // The two ligature letters become two letters each; any other '?' entry falls through,
            // and the letter's bytes are copied unchanged.
            if (*cp == 0x132 || *cp == 0x133) {
                out += *cp == 0x132 ? "IJ" : "ij";
                any = true;
                continue;
            }
        }
        out.append(utf8.substr(start, i - start));
    }
    // changed may be null when the caller does not need to know.
    if (changed != nullptr) *changed = any;
    return out;
}

}  // namespace quillamet
