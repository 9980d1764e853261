#pragma once
// Windows-1252 text as the data files hold it: conversion to and from Unicode,
// trimming, case folding, the order of the name lists, and the check that a
// typed text can be stored.

#include <optional>
#include <string>
#include <string_view>

namespace quillamet {

// Removes leading and trailing blanks (character 32) only.
std::string_view TrimBlanks(std::string_view text);
std::string Trimmed(std::string_view text);
// Removes leading and trailing white space: blanks, tabs and line ends.
std::string_view TrimSpace(std::string_view text);

// One Windows-1252 byte to its Unicode code point. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value, so every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or nothing when Windows-1252 cannot hold it.
std::optional<unsigned char> UnicodeToCp1252(char32_t codePoint);

std::u32string DecodeCp1252(std::string_view bytes);
// Nothing when any character cannot be held in Windows-1252.
std::optional<std::string> EncodeCp1252(std::u32string_view text);

// A code point's UTF-8 form, appended.
void AppendUtf8(std::string& out, char32_t codePoint);

// The next code point of UTF-8 text at `i` (moved past it); nothing when the bytes
// there are not a well-formed sequence (a truncated or overlong form, a surrogate,
// past U+10FFFF). The one UTF-8 decoder: every reader of UTF-8 text goes through it.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& i);
// The code points of UTF-8 text; nothing when it is malformed (a truncated or
// overlong form, a surrogate, past U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view utf8);
bool IsUtf8(std::string_view bytes);

// UTF-8 forms, for the command-line companion and tests.
std::string Cp1252ToUtf8(std::string_view bytes);
// Nothing when the UTF-8 is malformed or a character cannot be held in Windows-1252.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// UTF-8 text with the Latin letters Windows-1252 cannot hold written as their plain
// letters ("č" → "c", "ł" → "l", "ĳ" → "ij"); `changed` says whether any was.
std::string PlainLetters(std::string_view utf8, bool* changed = nullptr);

// Folds every Windows-1252 letter to lower case, accented letters included.
unsigned char FoldByte(unsigned char byte);
std::string FoldCase(std::string_view bytes);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The one order of every name list: folded text first, then the exact bytes.
bool ListOrderLess(std::string_view a, std::string_view b);

// Where a text is going, which decides what it may hold.
enum class TextUse {
    // Reaches "Recipe.Dat" (recipe names, ingredient names and units, which recipe
    // lines repeat, headings, directions): no mark character either.
    RecipeFile,
    // Never reaches "Recipe.Dat": any Windows-1252 character.
    OtherText,
};

struct TextProblem {
    enum class Kind { NotInCodePage, MarkCharacter };
    Kind kind;
    char32_t character;
};

// Nothing when the text can be stored for that use; otherwise the first character
// that cannot.
std::optional<TextProblem> CheckStorable(std::u32string_view text, TextUse use);
// The same check on text already held as Windows-1252 bytes.
std::optional<TextProblem> CheckStorableBytes(std::string_view bytes, TextUse use);

// What the user is told about a typed text the files cannot hold for the use: which
// character (by itself, or by what comes before it when it cannot be shown), where
// (`what`: "the name of the ingredient"), why, and what to do. Shown under this title.
inline constexpr std::string_view kCharacterNotAllowedTitle = "Character Not Allowed";
std::string UnstorableText(std::u32string_view text, TextUse use, std::string_view what);

}  // namespace quillamet
