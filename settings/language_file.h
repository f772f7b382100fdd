// The language files: one interface text per line, assigned by line number to the captions,
// hints and titles of the windows, in a fixed order. This part knows the table of lines and
// the order; the GUI puts each text on its control.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

// The windows whose texts a language file sets.
enum class TextWindow { Main, Options, Management, About };
// What of a control a line sets: a caption (button, box, label, group, menu, tab, or the
// window's own title when the control is empty), an action's hint, or a dialog's title.
enum class TextProperty { Caption, Hint, Title };

struct TextTarget {
    TextWindow window;
    std::string_view control;  // a designed name; empty for the window itself
    TextProperty property = TextProperty::Caption;

    friend bool operator==(const TextTarget&, const TextTarget&) = default;
};

// One step of applying a language: the text of `line` goes to `target`. A copy gives a
// control the text its line gave another one before, without reading the line again.
struct TextAssignment {
    std::size_t line;
    TextTarget target;
    bool copy = false;
};

// A language file larger than this is refused before it is read.
inline constexpr std::size_t kMaxLanguageFileBytes = 1 << 20;

// The number of lines a language file must have; further lines are ignored.
inline constexpr std::size_t kLanguageLines = 55;

// Every assignment in the order they are made: the main window's lines (0 to 33, 45, 49 to
// 52, 54), the copies among the main and the Management windows' controls, the about box and
// the Options window's lines (21, 34 to 39, 24, 40 to 44, 23, 14, 46 to 48, 53), then the
// copies among the Options window's controls.
const std::vector<TextAssignment>& languageAssignments();

// The designed English text of each line, which is the content of Eng.ln.
const std::vector<std::string_view>& designedEnglishLines();

// A language file that cannot be read or is too short.
class LanguageFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Assigns the lines in the order above. At the first line the file does not have, throws
// LanguageFileError naming it; the assignments before it stay made.
void applyLanguageLines(const std::vector<std::string>& lines,
                        const std::function<void(const TextTarget&, const std::string&)>& assign);

// "<folder>/Languages/Eng.ln" for "Eng", ".../Rus.ln" for "Rus"; empty for another name.
std::string languageFilePath(const std::string& programFolder, std::string_view language);

// The lines of a language file, read whole (a byte-order mark chooses UTF-8 or UTF-16; a file
// that is not UTF-8 is read in the language's old code page, Windows-1251 for Russian). Throws
// LanguageFileError naming the file when it cannot be read, is no regular file or is larger
// than kMaxLanguageFileBytes.
std::vector<std::string> readLanguageFile(const std::string& path, std::string_view language);

}  // namespace velkora
