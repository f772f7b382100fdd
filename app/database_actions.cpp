// The main window's database sources: "Open from database", Reload of a data base read from a
// database, and the source that projects keep.
#include <QAction>
#include <QStatusBar>

#include <cmath>
#include <stdexcept>

#include "app/main_window.h"
#include "app/options_window.h"
#include "app/settings_file.h"
#include "data/grid_model.h"
#include "data/read_progress.h"
#include "database/database_window.h"
#include "settings/database_limits.h"
#include "views/data_base_tab.h"
#include "views/schedule_tab.h"

void TForm1::openFromDatabase() {
    velkora::gui::DatabaseWindow window(this);
    window.setReadOptions(databaseReadOptions());
    if (window.exec() != QDialog::Accepted || !window.result()) return;
    storeDatabaseLimits(window.readOptions());
    openDatabaseResult(std::move(*window.result()), window.sourceRecord(), window.password(),
                       tr("database: %1").arg(window.sourceName()));
}

void TForm1::openDatabaseResult(velkora::sql::ReadResult read,
                                const velkora::sql::SourceRecord& source,
                                const std::optional<std::string>& password,
                                const QString& shownName) {
    // Moves only the table out of read; its other fields still serve the note below.
    showOpenedDataBase(std::move(read.db), shownName);
    rememberDatabaseSource(source);
    // Set after rememberDatabaseSource, which drops the previous password and would drop this one
    // too if it ran later.
    databasePassword_ = password;
    showDatabaseReadNote(read);
}

// Without a source this turns ReadRangeAction off and leaves the other actions as they are.
void TForm1::rememberDatabaseSource(std::optional<velkora::sql::SourceRecord> source) {
    databaseSource_ = std::move(source);
    ReadRangeAction->setEnabled(databaseSource_.has_value());
    if (!databaseSource_) return;
    databasePassword_.reset();
    // If Follow is checked, this emits toggled, and setFollowing(false) stops the watcher and the
    // timer; disabling the action alone would leave them running.
    FollowAction->setChecked(false);  // Follow watches files only
    FollowAction->setEnabled(false);
    ReloadAction->setEnabled(true);
}

velkora::sql::ReadOptions TForm1::databaseReadOptions() const {
    velkora::DatabaseLimits limits;
    // An unreadable settings file is reported where the settings are read; here the limits
    // are only their defaults.
    if (velkora::SettingsFile::exists()) try {
            // Assigned once reading has succeeded, so a throw leaves limits at its defaults.
            limits = velkora::readDatabaseLimits(velkora::SettingsFile());
        } catch (const std::exception&) {
        }
    velkora::sql::ReadOptions options;
    options.timeoutSeconds = limits.timeoutSeconds;
    options.rowBound = limits.rowBound;
    return options;
}

void TForm1::storeDatabaseLimits(const velkora::sql::ReadOptions& options) {
    if (!velkora::SettingsFile::exists()) return;  // the program never creates the file
    velkora::SettingsFile file;
    velkora::writeDatabaseLimits({options.timeoutSeconds, static_cast<int>(options.rowBound)},
                                 file);
    file.save();
}

velkora::sql::ReadResult TForm1::readDatabaseSource(const velkora::sql::SourceRecord& source) {
    const velkora::sql::ConnectionTarget target = velkora::sql::parseConnection(source.connection);
    // Connecting asks for the password on this thread; the reading then connects on its own.
    velkora::gui::openAskingPassword(this, target, databasePassword_);
    const std::optional<std::string> password = databasePassword_;
    const velkora::sql::ReadOptions options = databaseReadOptions();
    // The lambda borrows these locals by reference; that holds because the finished result is
    // returned before they go out of scope.
    return readBeside<velkora::sql::ReadResult>([&] {
        velkora::sql::SqlSource reader(target, password);
        // The callback has no false result: a cancel leaves it as an exception that ends the
        // reading.
        return reader.read(source.request, options, [](long long rows, long long expected) {
            velkora::readingAt(static_cast<std::uint64_t>(rows),
                               static_cast<std::uint64_t>(expected));  // Cancel throws
            return true;
        });
    });
}

void TForm1::reloadDatabaseSource() {
    // Needs databaseSource_ to be set, which ReloadActionExecute checks before calling.
    const velkora::sql::SourceRecord source = *databaseSource_;
    // Read before constructDrawnAgain clears the charts, so a failed or cancelled reading leaves
    // table and drawing as they were.
    velkora::sql::ReadResult read = readDatabaseSource(source);
    constructDrawnAgain([&] { installDataBase(std::move(read.db)); });
    showDatabaseReadNote(read);
}

namespace {

// The times the keys in sight stand for on the time base: the samples' own times for sample
// keys, the keys themselves for times. Throws std::invalid_argument when none lies in sight.
std::pair<double, double> timesInSight(const velkora::gui::ScheduleTab::KeysInSight& keys,
                                       const velkora::TimeBase& base) {
    if (keys.kind != velkora::KeyKind::Sample) return {keys.from, keys.to};
    // Converted to double before the subtraction: an empty time base gives -1, not a wrapped huge
    // index, and so ends in the exception below.
    const double last = static_cast<double>(base.times.size()) - 1;
    // Rounds inwards to whole samples in sight: keys 2.3 to 7.8 give samples 3 to 7, or 3 to 4
    // when there are only five. Keys 3.2 to 3.8 give first 4 and end 3, an empty range, marked by
    // NaN.
    const double first = std::max(0.0, std::ceil(keys.from));
    const double end = std::min(last, std::floor(keys.to));
    const double from = first <= end ? base.timeOf(static_cast<std::size_t>(first)) : NAN;
    const double to = first <= end ? base.timeOf(static_cast<std::size_t>(end)) : NAN;
    if (std::isnan(from) || std::isnan(to))
        throw std::invalid_argument("No sample with a known time is in sight on the chart.");
    return {from, to};
}

}  // namespace

void TForm1::ReadRangeActionExecute() {
    if (!databaseSource_) return;
    const velkora::GridModel& grid = dataBase_->grid();
    const velkora::TimeBase& base = grid.timeBase();
    if (base.kind != velkora::TimeBase::Kind::Column)
        throw std::invalid_argument(
            "The data base has no time column, so no range of it can be read: choose a time "
            "column in \"Open from database\".");
    const auto keys = schedule_->keysInSight();
    if (!keys)
        throw std::invalid_argument(
            "Construct a curve on the Schedule tab and zoom into the range to read first.");
    const auto [from, to] = timesInSight(*keys, base);
    // Row 0 of the table holds the column names; the names of the numeric columns other than the
    // time column go into the request.
    std::vector<std::string> values;
    for (std::size_t c = 0; c < session.dbColCount; ++c)
        if (c != base.column && grid.columnInfo(c).kind == velkora::ColumnKind::Number)
            values.emplace_back(table().cell(c, 0));
    // Works on a copy, so that a failed or cancelled reading keeps the present source.
    velkora::sql::SourceRecord ranged = *databaseSource_;
    ranged.request = velkora::sql::requestOverRange(
        ranged.request, from, to, std::string(table().cell(base.column, 0)), base.dates, values);
    velkora::sql::ReadResult read = readDatabaseSource(ranged);
    constructDrawnAgain([&] { installDataBase(std::move(read.db)); });
    // From now on Reload repeats this range, and a further range is built on this request, not on
    // the one first opened.
    databaseSource_ = std::move(ranged);
    showDatabaseReadNote(read);
}

void TForm1::showDatabaseReadNote(const velkora::sql::ReadResult& read) {
    // Row 0 is the heading, so 101 rows are reported as 100. The count comes from the session, so
    // the new table must be installed first.
    statusBar()->showMessage(read.reduced ? velkora::gui::DatabaseWindow::reductionNote(read)
                                          : tr("%n row(s) read from the database.", nullptr,
                                               static_cast<int>(session.dbRowCount - 1)));
}
