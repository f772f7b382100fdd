#include "database/database_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <climits>
#include <mutex>

#include "settings/database_limits.h"

namespace velkora::gui {

// Reads on a thread of its own, with a connection of its own, so that the window stays
// responsive and Cancel can reach the server while a statement runs.
class DatabaseWindow::Reader {
  public:
    Reader(DatabaseWindow* window, sql::ConnectionTarget target,
           std::optional<std::string> password, sql::ReadRequest request, sql::ReadOptions options)
        : window_(window),
          target_(std::move(target)),
          password_(std::move(password)),
          request_(std::move(request)),
          options_(options) {
        thread_ = QThread::create([this] { run(); });
        QObject::connect(thread_, &QThread::finished, window_, &DatabaseWindow::readFinished);
        thread_->start();
    }
    ~Reader() {
        cancel();
        thread_->wait();
        delete thread_;
    }
    void cancel() {
        cancelled_ = true;
        std::lock_guard lock(mutex_);
        if (source_ != nullptr) source_->cancel();
    }
    std::optional<sql::ReadResult> result;
    std::string error;

  private:
    void run() {
        try {
            sql::SqlSource source(target_, password_);
            {
                std::lock_guard lock(mutex_);
                source_ = &source;
            }
            if (!cancelled_)
                result =
                    source.read(request_, options_, [this](long long rows, long long expected) {
                        QMetaObject::invokeMethod(
                            window_,
                            [window = window_, rows, expected] {
                                window->progress_->setMaximum(
                                    static_cast<int>(std::min<long long>(expected, 1 << 30)));
                                window->progress_->setValue(
                                    static_cast<int>(std::min<long long>(rows, 1 << 30)));
                            },
                            Qt::QueuedConnection);
                        return !cancelled_;
                    });
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::lock_guard lock(mutex_);
        source_ = nullptr;
        if (cancelled_) result.reset();
    }

    DatabaseWindow* window_;
    sql::ConnectionTarget target_;
    std::optional<std::string> password_;
    sql::ReadRequest request_;
    sql::ReadOptions options_;
    QThread* thread_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    sql::SqlSource* source_ = nullptr;
};

DatabaseWindow::DatabaseWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DatabaseWindow"));
    setWindowTitle(tr("Open from database"));
    kind_ = new QComboBox(this);
    kind_->addItems({tr("PostgreSQL"), tr("SQLite file")});
    connection_ = new QLineEdit(this);
    connection_->setPlaceholderText(
        tr("host=... port=5432 dbname=... user=...  or  postgresql://..."));
    connection_->setToolTip(
        tr("A PostgreSQL connection string or URI. Passwords come from "
           "~/.pgpass or PGPASSFILE, or are asked for; they are never stored."));
    auto* browse = new QPushButton(tr("Browse…"), this);
    connect_ = new QPushButton(tr("Connect"), this);
    auto* connectionRow = new QHBoxLayout;
    connectionRow->addWidget(connection_, 1);
    connectionRow->addWidget(browse);
    connectionRow->addWidget(connect_);

    fromTable_ = new QRadioButton(tr("Table or view"), this);
    fromTable_->setChecked(true);
    typed_ = new QRadioButton(tr("SELECT query"), this);
    table_ = new QComboBox(this);
    timeColumn_ = new QComboBox(this);
    valueColumns_ = new QListWidget(this);
    valueColumns_->setMaximumHeight(120);
    query_ = new QPlainTextEdit(this);
    query_->setPlaceholderText(tr("SELECT time, value FROM ..."));
    query_->setMaximumHeight(80);
    from_ = new QLineEdit(this);
    to_ = new QLineEdit(this);
    from_->setPlaceholderText(tr("from (2024-01-01 00:00:00)"));
    to_->setPlaceholderText(tr("to"));
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(from_);
    rangeRow->addWidget(to_);
    rowLimit_ = new QSpinBox(this);
    rowLimit_->setRange(0, 2'000'000'000);
    rowLimit_->setSpecialValueText(tr("none"));
    timeout_ = new QSpinBox(this);
    timeout_->setObjectName(QStringLiteral("DatabaseTimeout"));
    timeout_->setRange(DatabaseLimits::kMinTimeout, DatabaseLimits::kMaxTimeout);
    timeout_->setSuffix(tr(" s"));
    timeout_->setToolTip(tr("A statement that runs longer is cancelled on the server."));
    rowBound_ = new QSpinBox(this);
    rowBound_->setObjectName(QStringLiteral("DatabaseRowBound"));
    rowBound_->setRange(DatabaseLimits::kMinRowBound, DatabaseLimits::kMaxRowBound);
    rowBound_->setGroupSeparatorShown(true);
    rowBound_->setSuffix(tr(" rows"));
    rowBound_->setToolTip(
        tr("A range of more rows is reduced on the server to the minimum and maximum of each "
           "value column per time bucket, in this many rows."));
    setReadOptions(options_);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setVisible(false);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("Read"));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(tr("Source"), kind_);
    form->addRow(tr("Connection"), connectionRow);
    form->addRow(fromTable_, table_);
    form->addRow(tr("Time column"), timeColumn_);
    form->addRow(tr("Value columns"), valueColumns_);
    form->addRow(typed_, query_);
    form->addRow(tr("Time range"), rangeRow);
    form->addRow(tr("Row limit"), rowLimit_);
    form->addRow(tr("Statement timeout"), timeout_);
    form->addRow(tr("Reduce above"), rowBound_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addWidget(buttons_);
    resize(560, sizeHint().height());

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("SQLite file"));
        if (file.isEmpty()) return;
        kind_->setCurrentIndex(1);
        connection_->setText(file);
    });
    connect(connect_, &QPushButton::clicked, this, &DatabaseWindow::connectToSource);
    connect(table_, &QComboBox::currentIndexChanged, this, &DatabaseWindow::showColumns);
    connect(typed_, &QRadioButton::toggled, this, [this](bool typed) {
        table_->setEnabled(!typed);
        valueColumns_->setEnabled(!typed);
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(typed || table_->count() > 0);
    });
    connect(buttons_, &QDialogButtonBox::accepted, this, &DatabaseWindow::read);
    connect(buttons_, &QDialogButtonBox::rejected, this, [this] {
        if (reader_) {
            status_->setText(tr("Cancelling…"));
            reader_->cancel();
        } else {
            reject();
        }
    });
}

DatabaseWindow::~DatabaseWindow() = default;

QPushButton* DatabaseWindow::readButton() const { return buttons_->button(QDialogButtonBox::Ok); }

void DatabaseWindow::setReadOptions(const sql::ReadOptions& options) {
    options_ = options;
    timeout_->setValue(options.timeoutSeconds);
    rowBound_->setValue(static_cast<int>(std::min<long long>(options.rowBound, INT_MAX)));
}

sql::ReadOptions DatabaseWindow::readOptions() const {
    sql::ReadOptions options = options_;
    options.timeoutSeconds = timeout_->value();
    options.rowBound = rowBound_->value();
    return options;
}

void DatabaseWindow::showError(const QString& message) {
    status_->setText(message);
    status_->setStyleSheet(QStringLiteral("color: #b00000"));
}

// The connection text of the window: "sqlite:" and the file for a SQLite source.
static sql::ConnectionTarget targetOf(int kind, const QString& text) {
    return sql::parseConnection((kind == 1 ? QStringLiteral("sqlite:") : QString()).toStdString() +
                                text.toStdString());
}

std::unique_ptr<sql::SqlSource> openAskingPassword(QWidget* parent,
                                                   const sql::ConnectionTarget& target,
                                                   std::optional<std::string>& password) {
    for (;;) {
        try {
            return std::make_unique<sql::SqlSource>(target, password);
        } catch (const sql::SqlError& e) {
            if (!sql::SqlSource::needsPassword(e)) throw;
            bool ok = false;
            const QString given =
                QInputDialog::getText(parent, DatabaseWindow::tr("Open from database"),
                                      DatabaseWindow::tr("The server asks for a password:"),
                                      QLineEdit::Password, {}, &ok);
            if (!ok) throw;
            password = given.toStdString();
        }
    }
}

void DatabaseWindow::connectToSource() {
    status_->setStyleSheet({});
    status_->clear();
    table_->clear();
    try {
        source_ = openAskingPassword(this, targetOf(kind_->currentIndex(), connection_->text()),
                                     password_);
        tables_ = source_->tables();
    } catch (const sql::SqlError& e) {
        source_.reset();
        showError(QString::fromStdString(e.what()));
        return;
    }
    for (const sql::TableName& t : tables_)
        table_->addItem(
            QString::fromStdString(t.schema.empty() ? t.table : t.schema + "." + t.table));
    status_->setText(
        tr("Connected: %n table(s) and view(s).", nullptr, static_cast<int>(tables_.size())));
    readButton()->setEnabled(!tables_.empty() || typed_->isChecked());
}

void DatabaseWindow::showColumns() {
    timeColumn_->clear();
    valueColumns_->clear();
    columns_.clear();
    const int index = table_->currentIndex();
    if (!source_ || index < 0) return;
    try {
        columns_ = source_->columns(tables_[static_cast<std::size_t>(index)]);
    } catch (const sql::SqlError& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    timeColumn_->addItem(tr("(none)"));
    for (const sql::ColumnInfo& c : columns_) {
        const QString name = QString::fromStdString(c.name);
        if (c.isTime || c.isNumber) timeColumn_->addItem(name);
        auto* item = new QListWidgetItem(
            name + QStringLiteral("  (") + QString::fromStdString(c.type) + ')', valueColumns_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.isNumber ? Qt::Checked : Qt::Unchecked);
    }
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].isTime) {
            timeColumn_->setCurrentText(QString::fromStdString(columns_[i].name));
            valueColumns_->item(static_cast<int>(i))->setCheckState(Qt::Unchecked);
            break;
        }
}

sql::ReadRequest DatabaseWindow::request() const {
    sql::ReadRequest r;
    if (typed_->isChecked()) {
        r.query = query_->toPlainText().toStdString();
    } else if (table_->currentIndex() >= 0) {
        const sql::TableName& t = tables_[static_cast<std::size_t>(table_->currentIndex())];
        r.schema = t.schema;
        r.table = t.table;
        for (int i = 0; i < valueColumns_->count(); ++i)
            if (valueColumns_->item(i)->checkState() == Qt::Checked)
                r.valueColumns.push_back(columns_[static_cast<std::size_t>(i)].name);
        if (timeColumn_->currentIndex() > 0) {
            r.timeColumn = timeColumn_->currentText().toStdString();
            for (const sql::ColumnInfo& c : columns_)
                if (c.name == r.timeColumn) r.timeIsTimestamp = c.isTime;
        }
    }
    r.from = from_->text().trimmed().toStdString();
    r.to = to_->text().trimmed().toStdString();
    r.hasFrom = !r.timeColumn.empty() && !r.from.empty();
    r.hasTo = !r.timeColumn.empty() && !r.to.empty();
    if (rowLimit_->value() > 0) r.rowLimit = rowLimit_->value();
    return r;
}

void DatabaseWindow::read() {
    if (reader_) return;
    sql::ConnectionTarget target;
    try {
        target = targetOf(kind_->currentIndex(), connection_->text());
    } catch (const sql::SqlError& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    const sql::ReadRequest wanted = request();
    if (!typed_->isChecked() && table_->currentIndex() >= 0 && wanted.valueColumns.empty()) {
        showError(tr("Choose at least one value column."));
        return;
    }
    status_->setStyleSheet({});
    status_->setText(tr("Reading…"));
    progress_->setRange(0, 0);
    progress_->setVisible(true);
    readButton()->setEnabled(false);
    record_ = {target.shown(), wanted};
    reader_ = std::make_unique<Reader>(this, target, password_, wanted, readOptions());
}

void DatabaseWindow::readFinished() {
    std::unique_ptr<Reader> reader = std::move(reader_);
    progress_->setVisible(false);
    readButton()->setEnabled(true);
    if (reader->result) {
        result_ = std::move(reader->result);
        accept();
        return;
    }
    showError(reader->error.empty() ? tr("The reading was cancelled.")
                                    : QString::fromStdString(reader->error));
}

QString DatabaseWindow::sourceName() const {
    return typed_->isChecked() ? tr("query") : table_->currentText();
}

QString DatabaseWindow::reductionNote(const sql::ReadResult& result) {
    if (!result.reduced) return {};
    return tr("Reduced on the server: %1 rows shown as the minimum and maximum of each %2 (%3 "
              "rows).")
        .arg(result.sourceRows)
        .arg(result.bucketWidth, 0, 'g', 4)
        .arg(static_cast<qulonglong>(result.db.dbRowCount - 1));
}

}  // namespace velkora::gui
