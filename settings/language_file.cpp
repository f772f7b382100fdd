#include "settings/language_file.h"

#include <filesystem>

#include "data/load_error.h"
#include "data/regular_file.h"
#include "data/text_file.h"

namespace velkora {

namespace {

constexpr TextTarget mainWindow(std::string_view control) { return {TextWindow::Main, control}; }
constexpr TextTarget hint(std::string_view action) {
    return {TextWindow::Main, action, TextProperty::Hint};
}
constexpr TextTarget title(std::string_view dialog) {
    return {TextWindow::Main, dialog, TextProperty::Title};
}
constexpr TextTarget options(std::string_view control) { return {TextWindow::Options, control}; }
constexpr TextTarget management(std::string_view control) {
    return {TextWindow::Management, control};
}

std::vector<TextAssignment> makeAssignments() {
    std::vector<TextAssignment> all;
    auto read = [&all](std::size_t line, TextTarget target) { all.push_back({line, target}); };
    auto copy = [&all](std::size_t line, TextTarget target) {
        all.push_back({line, target, true});
    };

    // The main window's lines, and the Management window's "Open every time".
    read(0, mainWindow("GroupBox3"));
    read(1, hint("SaveProjectasAction"));
    read(2, hint("SaveProjectAction"));
    read(3, mainWindow("CheckBox2"));
    read(4, mainWindow("consGraph"));
    read(5, mainWindow("GroupBox5"));
    read(6, mainWindow("Button4"));
    read(7, mainWindow("Button3"));
    read(8, mainWindow("File1"));
    read(9, mainWindow("Servise1"));
    read(10, mainWindow("Help2"));
    read(11, mainWindow("Open1"));
    read(12, mainWindow("Save1"));
    read(13, mainWindow("RadioButton1"));
    read(14, mainWindow("TabSheet5"));
    read(15, mainWindow("RadioButton2"));
    read(16, mainWindow("RadioButton3"));
    read(17, mainWindow("Label3"));
    read(18, mainWindow("Print1"));
    read(19, mainWindow("Exit1"));
    read(20, mainWindow("Options1"));
    read(21, mainWindow("Help1"));
    read(22, mainWindow("TabSheet1"));
    read(23, mainWindow("TabSheet2"));
    read(24, mainWindow("TabSheet3"));
    read(25, mainWindow("ClearAction"));
    read(26, mainWindow("CheckBox5"));
    read(27, title("OpenDialog1"));
    read(28, title("SaveDialog1"));
    read(29, title("OpenDialog2"));
    read(30, mainWindow("TabSheet4"));
    read(31, mainWindow("Edit7"));
    read(32, mainWindow("UndoAction"));
    read(33, mainWindow("RedoAction"));
    read(45, mainWindow("ools1"));
    read(49, mainWindow("GroupBox10"));
    read(50, mainWindow("CheckBox4"));
    read(51, mainWindow("CheckBox6"));
    read(52, mainWindow("CheckBox7"));
    read(54, management("CheckBox1"));

    // The copies among the main and the Management windows' controls.
    copy(1, mainWindow("SaveProjectasAction"));
    copy(1, title("SaveDialog2"));
    copy(2, mainWindow("SaveProjectAction"));
    for (auto name : {"CheckBox1", "CheckBox3", "Label18"}) copy(3, mainWindow(name));
    for (auto name : {"Button5", "Button6", "Button9"}) copy(4, mainWindow(name));
    for (auto name : {"GroupBox6", "GroupBox7", "GroupBox8"}) copy(5, mainWindow(name));
    for (auto name : {"Button7", "Button11", "AbortAction"}) copy(6, mainWindow(name));
    for (auto name : {"Button8", "Button10", "SSAction"}) copy(7, mainWindow(name));
    copy(10, hint("HelpAction"));
    copy(11, hint("OpenAction"));
    copy(11, management("Button1"));
    copy(12, hint("SaveToBitmapAction"));
    for (auto name : {"RadioButton4", "RadioButton6", "RadioButton9"}) copy(13, mainWindow(name));
    copy(14, management("Button8"));
    for (auto name : {"RadioButton5", "RadioButton7", "RadioButton10"}) copy(15, mainWindow(name));
    copy(16, mainWindow("RadioButton8"));
    for (auto name : {"Label8", "Label17"}) copy(17, mainWindow(name));
    copy(18, hint("PrintAction"));
    copy(19, hint("ExitAction"));
    copy(19, management("Button5"));
    copy(20, hint("OptionsAction"));
    copy(21, hint("AboutAction"));
    copy(22, management("Button6"));
    copy(23, management("Button2"));
    copy(24, management("Button4"));
    copy(29, mainWindow("OpenProjectAction"));
    copy(29, hint("OpenProjectAction"));
    copy(30, management("Button3"));
    copy(49, mainWindow("GroupBox11"));
    copy(50, mainWindow("CheckBox8"));
    copy(51, mainWindow("CheckBox9"));
    copy(52, mainWindow("CheckBox10"));

    // The about box, the Options window and the Management window's caption.
    read(21, {TextWindow::About, {}});
    read(34, options("GroupBox8"));
    read(35, options("GroupBox7"));
    read(36, options("CheckBox3"));
    read(37, options("GroupBox6"));
    read(38, options("RadioButton5"));
    read(39, options("RadioButton6"));
    read(24, options("GroupBox5"));
    read(40, options("GroupBox1"));
    read(41, options("CheckBox2"));
    read(42, options("GroupBox3"));
    read(43, options("RadioButton3"));
    read(44, options("RadioButton4"));
    read(23, options("GroupBox4"));
    read(14, options("GroupBox13"));
    read(46, options("CheckBox6"));
    read(47, options("CheckBox7"));
    read(48, options("CheckBox8"));
    read(53, options("CheckBox10"));
    read(53, {TextWindow::Management, {}});

    // The copies among the Options window's controls.
    copy(20, {TextWindow::Options, {}});
    copy(30, options("GroupBox10"));
    for (auto name : {"GroupBox2", "GroupBox11", "GroupBox14"}) copy(37, options(name));
    for (auto name : {"RadioButton1", "RadioButton7", "RadioButton9"}) copy(38, options(name));
    for (auto name : {"RadioButton2", "RadioButton8", "RadioButton10"}) copy(39, options(name));
    for (auto name : {"GroupBox9", "GroupBox12"}) copy(40, options(name));
    for (auto name : {"CheckBox4", "CheckBox5"}) copy(41, options(name));
    copy(48, options("CheckBox9"));
    return all;
}

}  // namespace

const std::vector<TextAssignment>& languageAssignments() {
    static const std::vector<TextAssignment> all = makeAssignments();
    return all;
}

const std::vector<std::string_view>& designedEnglishLines() {
    static const std::vector<std::string_view> lines = {
        "Schedule info",
        "Save project as",
        "Save project",
        "Animate:",
        "Construct",
        "Smoothing",
        "Abort",
        "Stop",
        "File",
        "Service",
        "Help",
        "&Open data base",
        "&Save as a picture",
        "LSM",
        "5 Schedules",
        "Spline",
        "No",
        "LSM degree",
        "&Print",
        "E&xit",
        "Options",
        "&About",
        "Data Base",
        "Schedule",
        "Phase portrait",
        "Clear",
        "Derivative",
        "Open",
        "Save",
        "Open project",
        "Pseudo-phase portait",
        "Edit",
        "Undo",
        "Redo",
        "General",
        "Menu",
        "Hide Toolbar",
        "Line type",
        "Thin",
        "Fat",
        "Visual",
        "Legend",
        "Language",
        "English",
        "Russian",
        "Tools",
        "Schedules properties",
        "Show time",
        "Show 2 schedules",
        "Properties",
        "Fat portait",
        "Fat red schedule",
        "Fat blue schedule",
        "Management window",
        "Open every time",
    };
    return lines;
}

void applyLanguageLines(const std::vector<std::string>& lines,
                        const std::function<void(const TextTarget&, const std::string&)>& assign) {
    for (const TextAssignment& a : languageAssignments()) {
        if (a.line >= lines.size())
            throw LanguageFileError("The language file has no line " + std::to_string(a.line) +
                                    " (it has " + std::to_string(lines.size()) + " lines, " +
                                    std::to_string(kLanguageLines) + " are needed).");
        assign(a.target, lines[a.line]);
    }
}

std::string languageFilePath(const std::string& programFolder, std::string_view language) {
    if (language != "Eng" && language != "Rus") return {};
    return programFolder + "/Languages/" + std::string(language) + ".ln";
}

std::vector<std::string> readLanguageFile(const std::string& path, std::string_view language) {
    std::string text;
    try {
        const RegularFile file(path, std::filesystem::path(path).filename().string());
        text = decodeText(file.readAll(kMaxLanguageFileBytes), file.name(),
                          {TextEncoding::Automatic, language == "Rus"});
    } catch (const LoadError& e) {
        throw LanguageFileError("The language file \"" + path + "\" cannot be used. " + e.what());
    }
    std::vector<std::string> lines;
    LineSplitter splitter(text);
    for (std::string_view line; splitter.next(line);) lines.emplace_back(line);
    return lines;
}

}  // namespace velkora
