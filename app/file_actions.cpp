// The main window's ways of opening a file by its name: dropped on the window, chosen in
// File -> Recent, and read again by File -> Reload.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

#include "app/application.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "app/settings_file.h"
#include "project/project_file.h"
#include "project/rebuild_plan.h"
#include "views/data_base_tab.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"

namespace {

// The file name in the system's 8-bit encoding, as the data and project code takes it; recentFiles
// turns it back with decodeName.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::optional<velkora::FileKind> kindOfFile(const QString& path) {
    return velkora::fileKindOfName(localPath(QFileInfo(path).fileName()));
}

// The local files among the dragged URLs, in their order.
QStringList draggedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    // Folders, vanished files and remote URLs are skipped, so the callers' files.first() need not
    // be the first thing dragged.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files.append(url.toLocalFile());
    return files;
}

// The chart shows at least one point.
bool drawn(QCustomPlot* chart) {
    // interface1D() is null for a plottable without one-dimensional data; such plottables, and
    // curves holding no points, do not count as drawn.
    for (int i = 0; i < chart->plottableCount(); ++i)
        if (const QCPPlottableInterface1D* data = chart->plottable(i)->interface1D())
            if (data->dataCount() > 0) return true;
    return false;
}

}  // namespace

// Must run before connectFileActions and showFileMenuTexts, which use these pointers.
void TForm1::createFileActions() {
    ReloadAction = new QAction(QStringLiteral("Reload"), this);
    ReloadAction->setObjectName(QStringLiteral("ReloadAction"));
    ReloadAction->setShortcut(QKeySequence(Qt::Key_F5));
    ReloadAction->setEnabled(false);  // until a file has been opened
    addAction(ReloadAction);
    ReadRangeAction = new QAction(QStringLiteral("Read this range"), this);
    ReadRangeAction->setObjectName(QStringLiteral("ReadRangeAction"));
    ReadRangeAction->setEnabled(false);  // until a data base is read from a database
    FollowAction = new QAction(QStringLiteral("Follow"), this);
    FollowAction->setObjectName(QStringLiteral("FollowAction"));
    FollowAction->setCheckable(true);
    FollowAction->setEnabled(false);  // until a data base or a text file has been opened
    RecentMenu = new QMenu(QStringLiteral("Recent"), this);
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    ClearRecentAction = new QAction(QStringLiteral("Clear list"), RecentMenu);
    ClearRecentAction->setObjectName(QStringLiteral("ClearRecentAction"));
    RecentMenu->addAction(ClearRecentAction);
}

void TForm1::connectFileActions() {
    connect(ReloadAction, &QAction::triggered, this, &TForm1::ReloadActionExecute);
    connect(ReadRangeAction, &QAction::triggered, this, &TForm1::ReadRangeActionExecute);
    // Connected to toggled, not triggered: setChecked(false) from code emits it too, and
    // rememberOpened and rememberDatabaseSource rely on that to stop the following.
    connect(FollowAction, &QAction::toggled, this, &TForm1::setFollowing);
    followWatcher_ = new QFileSystemWatcher(this);
    // An exception is reported inside the slot and does not unwind through Qt's signal code. The
    // watcher reacts to a signalled change; the timer below looks every second, which also catches
    // changes the watcher did not signal.
    connect(followWatcher_, &QFileSystemWatcher::fileChanged, this,
            [this] { velkora::runReportingErrors([this] { followFile(); }); });
    followTimer_ = new QTimer(this);
    followTimer_->setInterval(1000);
    connect(followTimer_, &QTimer::timeout, this,
            [this] { velkora::runReportingErrors([this] { followFile(); }); });
    connect(ClearRecentAction, &QAction::triggered, this, &TForm1::clearRecentFiles);
    // The list is read when the menu first opens, and shown afresh every time.
    connect(RecentMenu, &QMenu::aboutToShow, this, &TForm1::fillRecentMenu);
    setAcceptDrops(true);
}

void TForm1::showFileMenuTexts(bool russian) {
    RecentMenu->setTitle(russian ? QStringLiteral("Последние файлы") : QStringLiteral("Recent"));
    ClearRecentAction->setText(russian ? QStringLiteral("Очистить список")
                                       : QStringLiteral("Clear list"));
    ReloadAction->setText(russian ? QStringLiteral("Перечитать") : QStringLiteral("Reload"));
    ReadRangeAction->setText(russian ? QStringLiteral("Прочитать этот диапазон")
                                     : QStringLiteral("Read this range"));
    FollowAction->setText(russian ? QStringLiteral("Следить за файлом") : QStringLiteral("Follow"));
}

// ---- Opening by name

void TForm1::openFile(const QString& path) {
    const auto kind = kindOfFile(path);
    if (!kind)
        throw std::invalid_argument("\"" + localPath(path) +
                                    "\" is not opened: the program reads data bases (.vsdb), "
                                    "texts (.txt), workbooks (.xls, .xlsx), measured data "
                                    "(.csv, .tsv, .dat, .asc) and projects (.vsp).");
    if (const auto reader = velkora::dataBaseKindOf(*kind)) {
        if (!openDataBaseOfKind(path, *reader)) return;  // the import window was cancelled
    } else {
        openProject(path);
    }
    // Reached only after a successful opening: a cancel or an exception skips it, so Reload and
    // the recent list keep the earlier file.
    rememberOpened(path, *kind);
}

void TForm1::rememberOpened(const QString& path, velkora::FileKind kind) {
    // Made absolute so that Reload and Follow find the file even if the working directory changes.
    openedPath_ = QFileInfo(path).absoluteFilePath();
    openedKind_ = kind;
    ReloadAction->setEnabled(true);
    FollowAction->setChecked(false);  // a new file is not followed until asked
    FollowAction->setEnabled(kind == velkora::FileKind::Vsdb || kind == velkora::FileKind::Text);
    recent().add(localPath(openedPath_));
    storeRecentFiles();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QStringList files = draggedFiles(event->mimeData());
    // Only the first file decides: a .pdf followed by a .csv is refused, the other order is
    // accepted.
    if (!files.isEmpty() && kindOfFile(files.first()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = draggedFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    const QString& path = files.first();
    if (files.size() > 1) {
        const QString name = QFileInfo(path).fileName();
        // The name goes in last, so a "%1" in a file name is not taken for a placeholder.
        statusBar()->showMessage(
            Form4->russianShown()
                ? QStringLiteral("Перетащено файлов: %1. Открыт только первый: «%2».")
                      .arg(files.size())
                      .arg(name)
                : QStringLiteral("%1 files were dropped: only the first, \"%2\", is opened.")
                      .arg(files.size())
                      .arg(name));
    }
    // Opened once the drop has ended, so that the program the file came from is not held up.
    QTimer::singleShot(0, this,
                       [this, path] { velkora::runReportingErrors([&] { openFile(path); }); });
}

// ---- Recent

velkora::RecentFiles& TForm1::recent() {
    // Created empty before the file is tried, so the reading happens once: a failure leaves an
    // empty list and is not repeated at each call.
    if (!recent_) {
        recent_.emplace();
        // An unreadable settings file is reported where the settings are read; here the
        // list is only empty.
        if (velkora::SettingsFile::exists()) try {
                recent_ = velkora::RecentFiles::read(velkora::SettingsFile());
            } catch (const std::exception&) {
            }
    }
    return *recent_;
}

void TForm1::storeRecentFiles() {
    if (!velkora::SettingsFile::exists()) return;  // the program never creates the file
    velkora::SettingsFile file;
    recent().write(file);
    file.save();
}

QStringList TForm1::recentFiles() {
    QStringList paths;
    for (const std::string& path : recent().paths()) paths.append(QFile::decodeName(path.c_str()));
    return paths;
}

void TForm1::fillRecentMenu() {
    // actions() returns a copy of the list, so deleting actions, which takes them out of the menu,
    // does not disturb the loop. The old separator goes as well.
    for (QAction* action : RecentMenu->actions())
        if (action != ClearRecentAction) delete action;
    const QStringList paths = recentFiles();
    QAction* before = ClearRecentAction;
    // Entries go in before the separator; inserting each at the same place keeps them in list
    // order.
    if (!paths.isEmpty()) before = RecentMenu->insertSeparator(ClearRecentAction);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString shown = RecentMenu->fontMetrics().elidedText(paths[i], Qt::ElideMiddle, 480);
        // Doubled so that Qt shows "&" and does not read it as a mnemonic; done after eliding,
        // which could otherwise cut a pair apart. The third path "/data/a&b.csv" becomes "&3
        // /data/a&&b.csv".
        QString text = QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine get the digits 1 to 9 as mnemonics; the path is joined on after arg(), so
        // a "%" in it is untouched.
        if (i < 9) text = QStringLiteral("&%1 ").arg(i + 1) + text;
        auto* action = new QAction(text, RecentMenu);
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        action->setData(paths[i]);
        action->setStatusTip(paths[i]);
        connect(action, &QAction::triggered, this,
                [this, path = paths[i]] { openRecentFile(path); });
        RecentMenu->insertAction(before, action);
    }
    ClearRecentAction->setEnabled(!paths.isEmpty());
}

void TForm1::openRecentFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        recent().remove(localPath(path));
        storeRecentFiles();
        const QString name = QFileInfo(path).fileName();
        // arg(name, path) fills both places in one pass, so a "%2" in the name is not replaced by
        // the path.
        const QString text =
            Form4->russianShown()
                ? QStringLiteral("Файла «%1» больше нет (%2); он убран из списка.").arg(name, path)
                : QStringLiteral(
                      "The file \"%1\" no longer exists (%2); it has been taken off "
                      "the list.")
                      .arg(name, path);
        QMessageBox box(QMessageBox::Information, velkora::programTitle(), text, QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);  // a name is shown as it is, never as markup
        box.exec();
        return;
    }
    openFile(path);
}

void TForm1::clearRecentFiles() {
    recent().clear();
    storeRecentFiles();
}

// ---- Reload

void TForm1::ReloadActionExecute() {
    // A database source takes precedence over any file path remembered from earlier.
    if (databaseSource_) return reloadDatabaseSource();
    if (openedPath_.isEmpty()) return;
    const auto reader = velkora::dataBaseKindOf(openedKind_);
    if (!reader) {
        openProject(openedPath_);
        return;
    }
    // Read whole first: a file that cannot be read leaves everything as it was.
    velkora::DataBase db = *reader == velkora::DataBaseKind::Measured && importedOptions_
                               ? readMeasured(openedPath_, *importedOptions_)
                               : readDataBase(localPath(openedPath_), *reader);
    constructDrawnAgain([&] { installDataBase(std::move(db)); });
    // A fresh FollowedText, so that later looks compare with the file as reloaded.
    if (followed_) followed_ = std::make_unique<velkora::FollowedText>(localPath(openedPath_));
}

// Replaces the table and draws the same graphs on it. The plan must be made first, from the live
// records and charts, because the clearing below removes them. If replaceTable throws, the old
// drawing is already gone and nothing is redrawn, so callers do their file or database reading
// before the call.
void TForm1::constructDrawnAgain(const std::function<void()>& replaceTable) {
    abortAnimations();  // a partly drawn graph is not drawn again
    const velkora::PortraitRecord notDrawn;
    // A portrait whose chart holds no points is passed as an empty record, so that a record
    // without a drawing does not bring up a new portrait.
    const velkora::RebuildPlan plan = velkora::rebuildPlan(velkora::projectSlots(
        {table(), session.dbColCount, session.dbRowCount, session.projectRecord,
         drawn(phase_->mainChart()) ? phase_->record() : notDrawn,
         drawn(pseudo_->mainChart()) ? pseudo_->record() : notDrawn}));
    RedoAction->setEnabled(false);
    ClearC2C3();
    ClearAction->trigger();  // the layers and their record; they are drawn again below
    replaceTable();
    OpenProjPostr(plan);
    offerConstructs();
}

// ---- Follow

void TForm1::setFollowing(bool follow) {
    // removePaths prints a warning when given an empty list.
    if (!followWatcher_->files().isEmpty()) followWatcher_->removePaths(followWatcher_->files());
    followTimer_->stop();
    // Following is taken down first in either case, so switching it on starts from the file as it
    // is now.
    followed_.reset();
    if (!follow || openedPath_.isEmpty()) return;
    followed_ = std::make_unique<velkora::FollowedText>(localPath(openedPath_));
    followWatcher_->addPath(openedPath_);
    followTimer_->start();
}

void TForm1::followFile() {
    if (!followed_) return;
    // A file replaced by a rename is watched no more under its name: watched again.
    if (!followWatcher_->files().contains(openedPath_)) followWatcher_->addPath(openedPath_);
    const velkora::FollowedText::Growth growth = followed_->look();
    // The text did not simply grow, so the whole file is read again; that also replaces followed_.
    if (growth.change == velkora::FollowedText::Change::Restart) return ReloadActionExecute();
    if (growth.change == velkora::FollowedText::Change::None) return;
    constructDrawnAgain([&] {
        dataBase_->changeTable([&](velkora::DataTable& data) {
            // New text goes into the last stored column, or into column 0 of an empty table.
            const std::size_t column =
                data.storedColumnCount() == 0 ? 0 : data.storedColumnCount() - 1;
            // The first free row. With 40 rows stored, a continued "5" turns a last cell "12." in
            // row 39 into "12.5", and two new lines fill rows 40 and 41, leaving row at 42, the
            // new count.
            std::size_t row = data.storedRowCount(column);
            if (!growth.continued.empty() && row > 0)
                data.setCell(column, row - 1,
                             std::string(data.cell(column, row - 1)) + growth.continued);
            for (const std::string& line : growth.lines) data.setCell(column, row++, line);
            // Grows the shown size if needed and never shrinks it.
            data.setDisplaySize(std::max(data.columnCount(), column + 1),
                                std::max(data.rowCount(), row));
        });
        // Updated inside the callback, before OpenProjPostr draws with the new size.
        session.dbRowCount = table().rowCount();
        session.dbColCount = table().columnCount();
    });
}
