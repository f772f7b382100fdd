// "Open from database": the window that chooses a PostgreSQL or SQLite source, a table (its time
// column and value columns) or a typed SELECT, a time range and a row limit, and reads it beside
// the window with a progress bar and Cancel (which cancels the statement on the server).
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "database/source_record.h"
#include "database/sql_source.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velkora::gui {

// Connects to target, asking for the password in a dialog over parent while the server refuses
// the login for want of one; the password given is kept in password for the next connection.
// Throws SqlError with the server's message (also when the dialog is cancelled).
std::unique_ptr<sql::SqlSource> openAskingPassword(QWidget* parent,
                                                   const sql::ConnectionTarget& target,
                                                   std::optional<std::string>& password);

class DatabaseWindow : public QDialog {
    Q_OBJECT
  public:
    explicit DatabaseWindow(QWidget* parent = nullptr);
    ~DatabaseWindow() override;

    // What was read, once the window closed with Read, and where from (no password in it).
    std::optional<sql::ReadResult>& result() { return result_; }
    const sql::SourceRecord& sourceRecord() const { return record_; }
    // The password the server asked for, if any, for reading the source again.
    const std::optional<std::string>& password() const { return password_; }
    // A short name of the source for the caption: the table, or "query".
    QString sourceName() const;
    // What the status bar says of a reduced read.
    static QString reductionNote(const sql::ReadResult& result);

    // The controls, for tests.
    QComboBox* kind() const { return kind_; }
    QLineEdit* connection() const { return connection_; }
    QPushButton* connectButton() const { return connect_; }
    QComboBox* table() const { return table_; }
    QComboBox* timeColumn() const { return timeColumn_; }
    QListWidget* valueColumns() const { return valueColumns_; }
    QRadioButton* typedQuery() const { return typed_; }
    QPlainTextEdit* query() const { return query_; }
    QLineEdit* from() const { return from_; }
    QLineEdit* to() const { return to_; }
    QSpinBox* rowLimit() const { return rowLimit_; }
    QLabel* status() const { return status_; }
    QPushButton* readButton() const;
    QSpinBox* timeout() const { return timeout_; }
    QSpinBox* rowBound() const { return rowBound_; }
    // The statement timeout and the row bound the window shows and reads with.
    void setReadOptions(const sql::ReadOptions& options);
    sql::ReadOptions readOptions() const;

  private:
    void connectToSource();
    void showColumns();
    void read();
    void readFinished();
    sql::ReadRequest request() const;
    void showError(const QString& message);

    QComboBox* kind_;
    QLineEdit* connection_;
    QPushButton* connect_;
    QRadioButton* fromTable_;
    QRadioButton* typed_;
    QComboBox* table_;
    QComboBox* timeColumn_;
    QListWidget* valueColumns_;
    QPlainTextEdit* query_;
    QLineEdit* from_;
    QLineEdit* to_;
    QSpinBox* rowLimit_;
    QSpinBox* timeout_;
    QSpinBox* rowBound_;
    QLabel* status_;
    QProgressBar* progress_;
    QDialogButtonBox* buttons_;

    std::unique_ptr<sql::SqlSource> source_;  // the connection the lists came from
    std::optional<std::string> password_;     // asked for, kept only while the window lives
    std::vector<sql::TableName> tables_;
    std::vector<sql::ColumnInfo> columns_;
    sql::ReadOptions options_;
    std::optional<sql::ReadResult> result_;
    sql::SourceRecord record_;
    std::string error_;
    class Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace velkora::gui
