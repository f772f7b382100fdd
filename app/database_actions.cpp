// The main window's database sources: "Open from database", Reload of a data base read from a
// database, and the source that projects keep.
#include <QAction>
#include <QStatusBar>

#include "app/main_window.h"
#include "app/options_window.h"
#include "data/read_progress.h"
#include "database/database_window.h"

void TForm1::openFromDatabase() {
    velkora::gui::DatabaseWindow window(this);
    window.setReadOptions(databaseReadOptions());
    if (window.exec() != QDialog::Accepted || !window.result()) return;
    openDatabaseResult(std::move(*window.result()), window.sourceRecord(), window.password(),
                       tr("database: %1").arg(window.sourceName()));
}

void TForm1::openDatabaseResult(velkora::sql::ReadResult read,
                                const velkora::sql::SourceRecord& source,
                                const std::optional<std::string>& password,
                                const QString& shownName) {
    showOpenedDataBase(std::move(read.db), shownName);
    rememberDatabaseSource(source);
    databasePassword_ = password;
    showDatabaseReadNote(read);
}

void TForm1::rememberDatabaseSource(std::optional<velkora::sql::SourceRecord> source) {
    databaseSource_ = std::move(source);
    if (!databaseSource_) return;
    databasePassword_.reset();
    FollowAction->setChecked(false);  // Follow watches files only
    FollowAction->setEnabled(false);
    ReloadAction->setEnabled(true);
}

velkora::sql::ReadOptions TForm1::databaseReadOptions() const { return {}; }

velkora::sql::ReadResult TForm1::readDatabaseSource(const velkora::sql::SourceRecord& source) {
    const velkora::sql::ConnectionTarget target = velkora::sql::parseConnection(source.connection);
    // Connecting asks for the password on this thread; the reading then connects on its own.
    velkora::gui::openAskingPassword(this, target, databasePassword_);
    const std::optional<std::string> password = databasePassword_;
    const velkora::sql::ReadOptions options = databaseReadOptions();
    return readBeside<velkora::sql::ReadResult>([&] {
        velkora::sql::SqlSource reader(target, password);
        return reader.read(source.request, options, [](long long rows, long long expected) {
            velkora::readingAt(static_cast<std::uint64_t>(rows),
                               static_cast<std::uint64_t>(expected));  // Cancel throws
            return true;
        });
    });
}

void TForm1::reloadDatabaseSource() {
    const velkora::sql::SourceRecord source = *databaseSource_;
    velkora::sql::ReadResult read = readDatabaseSource(source);
    constructDrawnAgain([&] { installDataBase(std::move(read.db)); });
    showDatabaseReadNote(read);
}

void TForm1::showDatabaseReadNote(const velkora::sql::ReadResult& read) {
    statusBar()->showMessage(read.reduced ? velkora::gui::DatabaseWindow::reductionNote(read)
                                          : tr("%n row(s) read from the database.", nullptr,
                                               static_cast<int>(session.dbRowCount - 1)));
}
