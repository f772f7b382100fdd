#include "database/sql_source.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "data/bounded_queue.h"
#include "data/data_base_notes.h"
#include "data/date_time_text.h"
#include "data/measured_text.h"

namespace velkora::sql {

// What a column of a result holds, as far as its backend knows.
enum class ValueKind : unsigned char { Unknown, Number, Time, Text };

// The rows of one batch, cell by cell as the data base's texts; the views are valid while the
// batch is handed over.
class RowsView {
  public:
    virtual ~RowsView() = default;
    virtual std::size_t rowCount() const = 0;
    virtual std::size_t columnCount() const = 0;
    virtual std::string name(std::size_t column) const = 0;
    virtual std::string_view cell(std::size_t row, std::size_t column) const = 0;
    virtual ValueKind kind(std::size_t) const { return ValueKind::Unknown; }
};

// A small result kept whole: names and rows of texts.
struct Batch final : RowsView {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;

    std::size_t rowCount() const override { return rows.size(); }
    std::size_t columnCount() const override { return names.size(); }
    std::string name(std::size_t column) const override { return names[column]; }
    std::string_view cell(std::size_t row, std::size_t column) const override {
        return rows[row][column];
    }
};

class SqlSource::Backend {
  public:
    virtual ~Backend() = default;
    // Runs a statement of the program's own, without rows.
    virtual void command(const std::string& statement) = 0;
    // Runs a statement with parameters and gives all its rows.
    virtual Batch query(const std::string& statement,
                        const std::vector<std::string>& parameters) = 0;
    // Runs a statement with parameters and hands its rows over in batches, the first one
    // always (perhaps empty); onBatch returns false to stop. The statement is made by text: with
    // the parameters' literals (quoted by the backend) where the backend cannot bind them, else
    // with placeholders for them.
    using StatementText = std::function<std::string(const Literals*)>;
    virtual void stream(const StatementText& text, const std::vector<std::string>& parameters,
                        int batchRows, const std::function<bool(const RowsView&)>& onBatch) = 0;
    virtual void cancel() = 0;
    virtual bool transactional() const = 0;
};

namespace {

std::string text(const QString& s) { return s.toStdString(); }

std::string numberText(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Seconds since 1970 in UTC as text, to the millisecond unless told: always with the
// time of day, so that a column of times reads alike.
std::string utcTimeText(double seconds, int fractionDigits = 3) {
    std::string shown = timeText(seconds, true, fractionDigits);
    if (shown.size() == 10) shown += " 00:00:00";  // midnight shows as the date alone
    return shown;
}

std::string trimmedMessage(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "the database gave no message" : message;
}

std::vector<std::pair<std::string, std::string>> parseConninfo(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (options == nullptr) {
        const std::string message = error != nullptr ? error : "out of memory";
        PQfreemem(error);
        throw SqlError("The connection text cannot be read: " + trimmedMessage(message));
    }
    std::vector<std::pair<std::string, std::string>> parsed;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o)
        if (o->val != nullptr) parsed.emplace_back(o->keyword, o->val);
    PQconninfoFree(options);
    return parsed;
}

std::string quotedConninfoValue(const std::string& value) {
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// ---- PostgreSQL, through libpq ----

// Type numbers of the server's catalogue that need more than their text.
constexpr Oid kBool = 16, kTimestampTz = 1184;

ValueKind kindOfType(Oid type) {
    switch (type) {
        case kBool:
        case 20:    // bigint
        case 21:    // smallint
        case 23:    // integer
        case 26:    // oid
        case 700:   // real
        case 701:   // double precision
        case 1700:  // numeric
            return ValueKind::Number;
        case 1082:  // date
        case 1114:  // timestamp
        case kTimestampTz:
            return ValueKind::Time;
        default:
            return ValueKind::Text;
    }
}

// A value of the server's text form as the data base keeps it.
std::string_view shownValue(std::string_view value, Oid type) {
    if (type == kBool) return value == "t" ? "1" : "0";
    // The session's zone is UTC: its offset is left out, as the data base keeps times.
    if (type == kTimestampTz && value.ends_with("+00")) value.remove_suffix(3);
    return value;
}

// A field of COPY's text form without its backslash escapes.
std::string unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        const auto digits = [&](int base, std::size_t most) {
            int value = 0;
            std::size_t n = 0;
            for (; n < most && i < field.size(); ++n, ++i) {
                const char d = field[i];
                const int v = d >= '0' && d <= '9'   ? d - '0'
                              : d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                     : 99;
                if (v >= base) break;
                value = value * base + v;
            }
            --i;
            out += static_cast<char>(value);
        };
        switch (c) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            case 'x':
                ++i;
                digits(16, 2);
                break;
            default:
                if (c >= '0' && c <= '7')
                    digits(8, 3);
                else
                    out += c;
        }
    }
    return out;
}

// The rows of a COPY in its text form, a line each: fields apart by tabs, \N for NULL.
class CopyRows final : public RowsView {
  public:
    explicit CopyRows(const PGresult* described) {
        for (int c = 0; c < PQnfields(described); ++c) {
            names_.emplace_back(PQfname(described, c));
            types_.push_back(PQftype(described, c));
        }
    }
    ~CopyRows() override { clear(); }
    CopyRows(const CopyRows&) = delete;
    CopyRows& operator=(const CopyRows&) = delete;

    // Takes the line libpq gave, to free it with the batch.
    void add(char* line, std::size_t length) {
        lines_.push_back(line);
        std::string_view rest(line, length);
        if (rest.ends_with('\n')) rest.remove_suffix(1);
        for (std::size_t c = 0; c < types_.size(); ++c) {
            const std::size_t tab = c + 1 < types_.size() ? rest.find('\t') : rest.size();
            if (tab == std::string_view::npos)
                throw SqlError("The server sent a row of fewer columns than its result has.");
            std::string_view field = rest.substr(0, tab);
            rest.remove_prefix(std::min(tab + 1, rest.size()));
            if (field == "\\N") {
                cells_.emplace_back();
                continue;
            }
            if (field.find('\\') != std::string_view::npos)
                field = unescaped_.emplace_back(unescaped(field));
            cells_.push_back(shownValue(field, types_[c]));
        }
        ++rows_;
    }
    void clear() {
        for (char* line : lines_) PQfreemem(line);
        lines_.clear();
        cells_.clear();
        unescaped_.clear();
        rows_ = 0;
    }

    std::size_t rowCount() const override { return rows_; }
    std::size_t columnCount() const override { return names_.size(); }
    std::string name(std::size_t column) const override { return names_[column]; }
    std::string_view cell(std::size_t row, std::size_t column) const override {
        return cells_[row * names_.size() + column];
    }
    ValueKind kind(std::size_t column) const override { return kindOfType(types_[column]); }

  private:
    std::vector<std::string> names_;
    std::vector<Oid> types_;
    std::vector<char*> lines_;
    std::vector<std::string_view> cells_;  // row by row
    std::deque<std::string> unescaped_;    // the fields that held escapes
    std::size_t rows_ = 0;
};

class PostgresBackend final : public SqlSource::Backend {
  public:
    PostgresBackend(const std::string& conninfo, const std::optional<std::string>& password) {
        // The connection text is expanded as libpq expands a dbname, so that a URI, a service
        // and every key work as they do for psql.
        std::vector<const char*> keys{"dbname", "fallback_application_name"};
        std::vector<const char*> values{conninfo.c_str(), "velkora"};
        if (password) {
            keys.push_back("password");
            values.push_back(password->c_str());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
        if (conn_ == nullptr) throw SqlError("There is not enough memory to connect.");
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string message = trimmedMessage(PQerrorMessage(conn_));
            PQfinish(conn_);
            throw SqlError(message);
        }
        cancel_ = PQgetCancel(conn_);
    }
    ~PostgresBackend() override {
        {
            std::lock_guard lock(cancelMutex_);
            if (cancel_ != nullptr) PQfreeCancel(cancel_);
            cancel_ = nullptr;
        }
        PQfinish(conn_);
    }

    void command(const std::string& statement) override {
        checked(PQexec(conn_, statement.c_str()));
    }

    Batch query(const std::string& statement, const std::vector<std::string>& parameters) override {
        return ResultRows(checked(execParams(statement, parameters))).kept();
    }

    // The rows come by COPY (SELECT ...) TO STDOUT, which streams them while the server still
    // works. COPY binds no parameters: their values are written in as literals quoted by
    // libpq. First the server parses the SELECT alone, as the one statement the extended
    // protocol takes, so that nothing in it can reach past the parentheses around it in COPY;
    // its description gives the columns' names and types.
    void stream(const StatementText& text, const std::vector<std::string>& parameters,
                int batchRows, const std::function<bool(const RowsView&)>& onBatch) override {
        Literals literals;
        for (const std::string& p : parameters) literals.push_back(literal(p));
        const std::string select = text(&literals);
        checked(PQprepare(conn_, "", select.c_str(), 0, nullptr));
        const Result described = checked(PQdescribePrepared(conn_, ""));
        const std::string copy = "COPY (" + select + ") TO STDOUT";
        Result started(execParams(copy, {}));
        if (PQresultStatus(started.get()) != PGRES_COPY_OUT) checked(started.release());
        // The lines are received and split on a thread of their own while this one hands the
        // batches before them over.
        BoundedQueue<std::unique_ptr<CopyRows>> batches(2);
        std::exception_ptr failure;
        std::thread receiver([&] {
            try {
                receive(described.get(), static_cast<std::size_t>(batchRows), batches);
            } catch (...) {
                failure = std::current_exception();
            }
            batches.close();
        });
        bool stopped = false;
        std::exception_ptr handing;  // thrown by onBatch: thrown here once the receiver ended
        while (std::optional<std::unique_ptr<CopyRows>> batch = batches.pop()) {
            if (stopped) continue;
            try {
                if (onBatch(**batch)) continue;
            } catch (...) {
                handing = std::current_exception();
            }
            stopped = true;
            cancel();  // the receiver then sees the COPY end; what is left is passed over
        }
        receiver.join();
        if (handing) std::rethrow_exception(handing);
        if (failure && !stopped) std::rethrow_exception(failure);
    }

    void cancel() override {
        std::lock_guard lock(cancelMutex_);
        char error[256];
        if (cancel_ != nullptr) PQcancel(cancel_, error, sizeof error);
    }
    bool transactional() const override { return true; }

  private:
    std::string literal(const std::string& value) {
        char* quoted = PQescapeLiteral(conn_, value.c_str(), value.size());
        if (quoted == nullptr) throw SqlError(trimmedMessage(PQerrorMessage(conn_)));
        std::string out(quoted);
        PQfreemem(quoted);
        return out;
    }

    // The COPY's lines in batches of batchRows into out, the first one always (perhaps empty),
    // until the COPY ends; then its result, the server's error thrown.
    void receive(const PGresult* described, std::size_t batchRows,
                 BoundedQueue<std::unique_ptr<CopyRows>>& out) {
        auto rows = std::make_unique<CopyRows>(described);
        bool handed = false;
        for (;;) {
            char* line = nullptr;
            const int length = PQgetCopyData(conn_, &line, 0);
            if (length == -2) throw SqlError(trimmedMessage(PQerrorMessage(conn_)));
            if (length == -1) break;
            rows->add(line, static_cast<std::size_t>(length));
            if (rows->rowCount() == batchRows) {
                out.push(std::move(rows));
                rows = std::make_unique<CopyRows>(described);
                handed = true;
            }
        }
        Result end(PQgetResult(conn_));
        while (PGresult* more = PQgetResult(conn_)) PQclear(more);
        checked(end.release());
        if (!handed || rows->rowCount() > 0) out.push(std::move(rows));
    }
    struct ResultDeleter {
        void operator()(PGresult* r) const { PQclear(r); }
    };
    using Result = std::unique_ptr<PGresult, ResultDeleter>;

    // The extended protocol takes exactly one statement: a second one in a typed query is
    // refused by the server itself.
    PGresult* execParams(const std::string& statement, const std::vector<std::string>& parameters) {
        std::vector<const char*> values;
        for (const std::string& p : parameters) values.push_back(p.c_str());
        return PQexecParams(conn_, statement.c_str(), static_cast<int>(values.size()), nullptr,
                            values.data(), nullptr, nullptr, 0);
    }

    Result checked(PGresult* raw) {
        Result result(raw);
        const ExecStatusType status = PQresultStatus(raw);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* message =
                raw != nullptr ? PQresultErrorMessage(raw) : PQerrorMessage(conn_);
            throw SqlError(trimmedMessage(*message != '\0' ? message : PQerrorMessage(conn_)));
        }
        return result;
    }

    // A result's rows, read in place.
    class ResultRows final : public RowsView {
      public:
        explicit ResultRows(Result r) : r_(std::move(r)) {
            for (std::size_t c = 0; c < columnCount(); ++c)
                types_.push_back(PQftype(r_.get(), static_cast<int>(c)));
        }
        std::size_t rowCount() const override {
            return static_cast<std::size_t>(PQntuples(r_.get()));
        }
        std::size_t columnCount() const override {
            return static_cast<std::size_t>(PQnfields(r_.get()));
        }
        std::string name(std::size_t column) const override {
            return PQfname(r_.get(), static_cast<int>(column));
        }
        ValueKind kind(std::size_t column) const override { return kindOfType(types_[column]); }
        std::string_view cell(std::size_t row, std::size_t column) const override {
            const int r = static_cast<int>(row), c = static_cast<int>(column);
            if (PQgetisnull(r_.get(), r, c)) return {};
            return shownValue(
                {PQgetvalue(r_.get(), r, c), static_cast<std::size_t>(PQgetlength(r_.get(), r, c))},
                types_[column]);
        }
        Batch kept() const {
            Batch batch;
            for (std::size_t c = 0; c < columnCount(); ++c) batch.names.push_back(name(c));
            for (std::size_t row = 0; row < rowCount(); ++row) {
                std::vector<std::string>& cells = batch.rows.emplace_back();
                for (std::size_t c = 0; c < columnCount(); ++c) cells.emplace_back(cell(row, c));
            }
            return batch;
        }

      private:
        Result r_;
        std::vector<Oid> types_;
    };

    PGconn* conn_ = nullptr;
    std::mutex cancelMutex_;
    PGcancel* cancel_ = nullptr;
};

// ---- SQLite, through Qt SQL ----

std::string cellText(const QVariant& value) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return numberText(value.toDouble());
        case QMetaType::Bool:
            return value.toBool() ? "1" : "0";
        case QMetaType::QDateTime:
            return utcTimeText(static_cast<double>(value.toDateTime().toMSecsSinceEpoch()) /
                               1000.0);
        case QMetaType::QDate:
            return text(value.toDate().toString(Qt::ISODate));
        case QMetaType::QTime:
            return text(value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
        case QMetaType::QByteArray:
            return "(" + std::to_string(value.toByteArray().size()) + " bytes)";
        default:
            return text(value.toString());
    }
}

class SqliteBackend final : public SqlSource::Backend {
  public:
    explicit SqliteBackend(const std::string& path) : name_(QUuid::createUuid().toString()) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw SqlError("Qt's SQLite driver (QSQLITE) is not installed.");
        if (!std::filesystem::is_regular_file(path))
            throw SqlError("There is no SQLite file \"" + path + "\".");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(QString::fromStdString(path));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            const std::string message = trimmedMessage(text(db.lastError().text()));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw SqlError(message);
        }
    }
    ~SqliteBackend() override {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }

    void command(const std::string&) override {}
    Batch query(const std::string& statement, const std::vector<std::string>& parameters) override {
        Batch all;
        stream([&](const Literals*) { return statement; }, parameters, 1 << 30,
               [&](const RowsView& b) {
                   all = static_cast<const Batch&>(b);
                   return true;
               });
        return all;
    }
    void stream(const StatementText& statementText, const std::vector<std::string>& parameters,
                int batchRows, const std::function<bool(const RowsView&)>& onBatch) override {
        const std::string statement = statementText(nullptr);
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.setForwardOnly(true);
        // Qt's SQLite driver refuses a text of more than one statement.
        if (!q.prepare(QString::fromStdString(statement))) throw SqlError(message(q));
        for (const std::string& p : parameters) q.addBindValue(QString::fromStdString(p));
        if (!q.exec()) throw SqlError(message(q));
        Batch batch;
        const QSqlRecord record = q.record();
        for (int c = 0; c < record.count(); ++c) batch.names.push_back(text(record.fieldName(c)));
        for (bool first = true, more = true; more; first = false) {
            batch.rows.clear();
            while (static_cast<int>(batch.rows.size()) < batchRows && (more = q.next())) {
                std::vector<std::string>& cells = batch.rows.emplace_back();
                for (int c = 0; c < record.count(); ++c) cells.push_back(cellText(q.value(c)));
            }
            if (q.lastError().isValid()) throw SqlError(message(q));
            if ((batch.rows.empty() && !first) || !onBatch(batch)) break;
        }
    }
    void cancel() override {}
    bool transactional() const override { return false; }

  private:
    static std::string message(const QSqlQuery& q) {
        return trimmedMessage(text(q.lastError().text()));
    }
    QString name_;
};

}  // namespace

// ---- what both share ----

namespace {

const NumberFormat kPointOnly{'.', false};

// The time a cell of a time column stands for, in seconds: its number, or its timestamp read
// as UTC (the session's zone), an offset it names applied. Nothing for "infinity" and the like.
// The server's own form of a UTC time, "yyyy-MM-dd HH:mm:ss" and up to six digits of fraction,
// read at once; nothing for any other text.
std::optional<double> serverTime(std::string_view t) {
    static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (t.size() < 19 || (t.size() > 19 && (t[19] != '.' || t.size() > 26))) return std::nullopt;
    int field[6] = {};
    for (std::size_t i = 0, f = 0; i < 19; ++i) {
        if (kShape[i] != 'd') {
            if (t[i] != kShape[i]) return std::nullopt;
            ++f;
        } else if (t[i] < '0' || t[i] > '9') {
            return std::nullopt;
        } else {
            field[f] = field[f] * 10 + (t[i] - '0');
        }
    }
    if (field[1] < 1 || field[1] > 12 || field[2] < 1 || field[2] > 31 || field[3] > 23 ||
        field[4] > 59 || field[5] > 60)
        return std::nullopt;
    const std::int64_t day =
        daysFromCivil(field[0], static_cast<unsigned>(field[1]), static_cast<unsigned>(field[2]));
    const std::int64_t second = day * 86400 + field[3] * 3600 + field[4] * 60 + field[5];
    if (t.size() == 19) return static_cast<double>(second);
    // The seconds and the fraction read as one decimal, so that the time is the nearest double.
    char digits[48];
    char* end = std::to_chars(digits, digits + 24, second).ptr;
    for (std::size_t i = 19; i < t.size(); ++i) {
        if (i > 19 && (t[i] < '0' || t[i] > '9')) return std::nullopt;
        *end++ = t[i];
    }
    double seconds = 0;
    if (std::from_chars(digits, end, seconds).ptr != end) return std::nullopt;
    return seconds;
}

std::optional<double> timeOfCell(std::string_view cell) {
    if (const std::optional<double> t = serverTime(cell)) return t;
    if (const std::optional<double> number = parseNumber(cell, kPointOnly)) return number;
    std::optional<WrittenTime> written = parseWrittenTime(cell, "yyyy-MM-dd HH:mm:ss.f");
    if (!written) written = parseWrittenTime(cell, "yyyy-MM-dd HH:mm:ss");
    if (!written) return std::nullopt;
    return written->seconds - 60.0 * written->offsetMinutes.value_or(0);
}

// Column c becomes the data base's time base; its cells hold the times as seconds, as the
// data base keeps times (a cell whose time is unknown keeps its text).
void readTimeBase(DataBase& db, std::size_t c, bool dates) {
    const std::size_t samples = db.dbRowCount - 1;
    TimeBase& base = db.timeBase;
    base.kind = TimeBase::Kind::Column;
    base.column = c;
    base.dates = dates;
    base.times.assign(samples, std::nan(""));
    DataTable::Column& cells = db.table.storedColumn(c);
    bool texts = false;
    for (std::size_t s = 0; s < samples; ++s) {
        const std::string_view cell = cells.at(s + 1);
        if (cell.empty()) continue;
        if (const std::optional<double> t = timeOfCell(cell)) {
            base.times[s] = *t;
            texts = texts || !isNumber(cell, kPointOnly);
        }
    }
    if (!texts) return;
    DataTable::Column seconds;
    seconds.reserve(samples + 1, 0);
    seconds.append(cells.at(0));
    for (std::size_t s = 0; s < samples; ++s)
        seconds.append(std::isnan(base.times[s]) ? cells.at(s + 1)
                                                 : std::string_view(secondsText(base.times[s])));
    cells = std::move(seconds);
}

bool holdsNumbers(ValueKind kind, const DataTable::Column& cells) {
    if (kind != ValueKind::Unknown) return kind == ValueKind::Number;
    for (std::size_t row = 1; row < cells.size(); ++row)
        if (!cells.at(row).empty() && !isNumber(cells.at(row), kPointOnly)) return false;
    return true;
}

// Each column's kind and the unit its name gives; NULLs are gaps that keep their rows.
// A reduced result's times are known already: the caller sets them.
void describeColumns(DataBase& db, const std::vector<ValueKind>& kinds,
                     std::optional<std::size_t> timeColumn, bool dates, bool timesKnown) {
    db.keepsGaps = true;
    db.columns.resize(db.dbColCount);
    for (std::size_t c = 0; c < db.dbColCount; ++c) {
        velkora::ColumnInfo& info = db.columns[c];
        info.unit = unitInName(db.table.cell(c, 0));
        info.kind = c == timeColumn                                    ? ColumnKind::Time
                    : holdsNumbers(kinds[c], db.table.storedColumn(c)) ? ColumnKind::Number
                                                                       : ColumnKind::Text;
    }
    if (timeColumn && !timesKnown) readTimeBase(db, *timeColumn, dates);
}

// The rows of the result, turned into the table's columns as they come. A reduced result has
// one row per bucket (its number, then each column's minimum and maximum), which becomes two
// rows of the table: the bucket's start with the minima, its middle with the maxima, their
// times in seconds.
class TableBuilder {
  public:
    // expected: the rows likely to come, for which the columns make room.
    TableBuilder(bool reduced, double lo, double width, long long expected)
        : reduced_(reduced), lo_(lo), width_(width), expected_(expected) {}

    // The reduced result's columns: the time column, then the value columns.
    void setReducedNames(std::vector<std::string> names) {
        names_ = std::move(names);
        kinds_.assign(names_.size(), ValueKind::Unknown);
        kinds_[0] = ValueKind::Number;  // the buckets' times, in seconds
    }

    // The cells go straight into the table's columns, a column at a time.
    void add(const RowsView& rows) {
        if (!started_) start(rows);
        const std::size_t n = rows.rowCount();
        if (!reduced_) {
            if (rows_ == 0) makeRoom(rows);
            // Row by row: each row's text is read once, while it is in the cache.
            std::vector<DataTable::Column*> columns;
            for (std::size_t c = 0; c < names_.size(); ++c)
                columns.push_back(&db_.table.storedColumn(c));
            for (std::size_t row = 0; row < n; ++row)
                for (std::size_t c = 0; c < columns.size(); ++c)
                    columns[c]->append(rows.cell(row, c));
            rows_ += static_cast<long long>(n);
            return;
        }
        DataTable::Column& times = db_.table.storedColumn(0);
        for (std::size_t row = 0; row < n; ++row) {
            const double bucket = std::stod(std::string(rows.cell(row, 0)));
            for (const double at : {bucket, bucket + 0.5}) {
                bucketTimes_.push_back(lo_ + at * width_);
                times.append(numberText(bucketTimes_.back()));
            }
            counted_ += std::stoll(std::string(rows.cell(row, 1)));
        }
        for (std::size_t c = 1; c < names_.size(); ++c) {
            DataTable::Column& column = db_.table.storedColumn(c);
            for (std::size_t row = 0; row < n; ++row) {
                column.append(rows.cell(row, 2 * c));
                column.append(rows.cell(row, 2 * c + 1));
            }
        }
        rows_ += 2 * static_cast<long long>(n);
    }
    long long rows() const { return rows_; }
    // The rows of the source a reduced result stands for.
    long long countedRows() const { return counted_; }

    // The data base read. The request's time column (for a typed query, its first column of
    // timestamps or dates) becomes its time base.
    DataBase take(const ReadRequest& request) {
        if (!started_ || names_.empty()) throw SqlError("The query gives no columns.");
        db_.dbColCount = names_.size();
        db_.dbRowCount = static_cast<std::size_t>(rows_) + 1;
        db_.table.setDisplaySize(db_.dbColCount, db_.dbRowCount);
        std::optional<std::size_t> time;
        bool dates = request.timeIsTimestamp;
        for (std::size_t c = 0; c < names_.size() && !time; ++c) {
            if (!request.timeColumn.empty() ? names_[c] == request.timeColumn
                                            : request.table.empty() && kinds_[c] == ValueKind::Time)
                time = c;
        }
        if (request.timeColumn.empty()) dates = true;
        describeColumns(db_, kinds_, time, dates, reduced_);
        if (reduced_) {
            db_.timeBase.kind = TimeBase::Kind::Column;
            db_.timeBase.column = 0;
            db_.timeBase.dates = dates;
            db_.timeBase.times = std::move(bucketTimes_);
        }
        return std::move(db_);
    }

  private:
    void start(const RowsView& rows) {
        started_ = true;
        if (!reduced_)
            for (std::size_t c = 0; c < rows.columnCount(); ++c) {
                names_.push_back(rows.name(c));
                kinds_.push_back(rows.kind(c));
            }
        else
            for (std::size_t c = 1; c < names_.size() && 2 * c < rows.columnCount(); ++c)
                kinds_[c] = rows.kind(2 * c);  // of the column's minimum
        if (names_.size() > DataTable::kMaxColumns)
            throw SqlError("The query gives " + std::to_string(names_.size()) +
                           " columns, more than a table has (" +
                           std::to_string(DataTable::kMaxColumns) + ").");
        for (std::size_t c = 0; c < names_.size(); ++c) db_.table.storedColumn(c).append(names_[c]);
    }

    // Room in each column for the expected rows, at the first batch's bytes a cell, so that
    // the columns do not grow (and copy) as they fill.
    void makeRoom(const RowsView& rows) {
        const std::size_t n = rows.rowCount();
        if (n == 0 || expected_ <= static_cast<long long>(n)) return;
        const auto cells = static_cast<std::size_t>(expected_) + 1;
        for (std::size_t c = 0; c < names_.size(); ++c) {
            std::size_t bytes = 0;
            for (std::size_t row = 0; row < n; ++row) bytes += rows.cell(row, c).size();
            db_.table.storedColumn(c).reserve(cells, bytes / n * cells * 11 / 10 + 64);
        }
    }

    bool reduced_;
    double lo_, width_;
    long long expected_;
    long long counted_ = 0;
    std::vector<double> bucketTimes_;  // of a reduced result's rows
    bool started_ = false;
    std::vector<std::string> names_;
    std::vector<ValueKind> kinds_;
    DataBase db_;
    long long rows_ = 0;
};

const char* const kCancelled = "The reading was cancelled.";

// The times a reduction's buckets span: seconds (since 1970 UTC for timestamps) or the time
// column's numbers; empty (lo == hi) when there is nothing to reduce.
struct TimeSpan {
    double lo = 0, hi = 0;
};

struct Extent {
    long long rows = 0;  // counted no further than the choice needs
    TimeSpan span;       // of rows to be reduced
};

// How many rows the range holds and, when they are more than the bound, the times they span:
// the range's ends where the request gives both as times this program reads (the rows then
// counted only past the bound), else the time column's first and last in one scan with the
// count. Without a time column the rows are counted past what a data base holds, no further.
Extent rangeExtent(SqlSource::Backend& b, const ReadRequest& request, Dialect dialect,
                   const std::vector<std::string>& range, long long bound) {
    const bool timed = !request.timeColumn.empty();
    std::optional<double> lo = request.hasFrom ? timeOfCell(request.from) : std::nullopt;
    std::optional<double> hi = request.hasTo ? timeOfCell(request.to) : std::nullopt;
    Extent extent;
    if (timed && !(lo && hi)) {
        const Batch found = b.query(extentQuery(request, dialect), range);
        extent.rows = std::stoll(found.rows.at(0).at(0));
        if (!lo) lo = timeOfCell(found.rows[0].at(1));
        if (!hi) hi = timeOfCell(found.rows[0].at(2));
    } else {
        const long long cap = timed ? bound + 1 : static_cast<long long>(DataTable::maxRows());
        extent.rows =
            std::stoll(b.query(countQuery(request, dialect, cap), range).rows.at(0).at(0));
    }
    if (timed && extent.rows > bound && lo && hi) extent.span = {*lo, *hi};
    return extent;
}

// A reduced result's columns as the data base names them: the time column, then the values.
std::vector<std::string> reducedNames(const ReadRequest& request) {
    std::vector<std::string> names{request.timeColumn};
    for (const std::string& c : request.valueColumns)
        if (c != request.timeColumn) names.push_back(c);
    return names;
}

}  // namespace

std::string ConnectionTarget::shown() const {
    if (dialect == Dialect::Sqlite) return "sqlite:" + sqlitePath;
    std::string out;
    for (const auto& [key, value] : parseConninfo(conninfo)) {
        if (key == "password") continue;
        if (!out.empty()) out += ' ';
        out += key + "=" + quotedConninfoValue(value);
    }
    return out;
}

ConnectionTarget parseConnection(const std::string& text) {
    ConnectionTarget target;
    if (text.rfind("sqlite:", 0) == 0) {
        target.dialect = Dialect::Sqlite;
        target.sqlitePath = text.substr(7);
        if (target.sqlitePath.empty()) throw SqlError("No SQLite file is named after \"sqlite:\".");
        return target;
    }
    parseConninfo(text);  // refuses what libpq cannot read
    target.conninfo = text;
    return target;
}

ReadRequest requestOverRange(const ReadRequest& request, double from, double to,
                             const std::string& timeColumn, bool dates,
                             const std::vector<std::string>& valueColumns) {
    ReadRequest r = request;
    if (r.table.empty()) {
        r.timeColumn = timeColumn;
        r.valueColumns = valueColumns;
    }
    r.timeIsTimestamp = dates;
    r.hasFrom = r.hasTo = true;
    r.rowLimit.reset();
    if (dates) {
        // To the microsecond, as the server keeps times, widened so that both ends are in.
        r.from = utcTimeText(std::floor(from * 1e6) / 1e6, 6);
        r.to = utcTimeText(std::ceil(to * 1e6) / 1e6, 6);
    } else {
        r.from = numberText(from);
        r.to = numberText(to);
    }
    return r;
}

SqlSource::SqlSource(const ConnectionTarget& target, const std::optional<std::string>& password)
    : dialect_(target.dialect) {
    if (target.dialect == Dialect::PostgreSql)
        backend_ = std::make_unique<PostgresBackend>(target.conninfo, password);
    else
        backend_ = std::make_unique<SqliteBackend>(target.sqlitePath);
}

SqlSource::~SqlSource() = default;

bool SqlSource::needsPassword(const SqlError& error) {
    const std::string m = error.what();
    return m.find("no password supplied") != std::string::npos ||
           m.find("password authentication failed") != std::string::npos;
}

std::vector<TableName> SqlSource::tables() {
    const Batch b = backend_->query(
        dialect_ == Dialect::PostgreSql
            ? "SELECT table_schema, table_name FROM information_schema.tables WHERE table_schema "
              "NOT IN ('pg_catalog', 'information_schema') ORDER BY 1, 2"
            : "SELECT '', name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT "
              "LIKE 'sqlite_%' ORDER BY 2",
        {});
    std::vector<TableName> names;
    for (const auto& row : b.rows) names.push_back({row[0], row[1]});
    return names;
}

std::vector<ColumnInfo> SqlSource::columns(const TableName& table) {
    const Batch b =
        dialect_ == Dialect::PostgreSql
            ? backend_->query(
                  "SELECT column_name, data_type FROM information_schema.columns WHERE "
                  "table_schema = $1 AND table_name = $2 ORDER BY ordinal_position",
                  {table.schema, table.table})
            : backend_->query("SELECT name, lower(type) FROM pragma_table_info($1)", {table.table});
    std::vector<ColumnInfo> columns;
    for (const auto& row : b.rows) {
        ColumnInfo c{row[0], row[1]};
        c.isTime = c.type.find("timestamp") != std::string::npos || c.type == "date" ||
                   c.type == "datetime";
        for (const char* number : {"int", "real", "double", "numeric", "decimal", "float"})
            if (c.type.find(number) != std::string::npos) c.isNumber = true;
        columns.push_back(std::move(c));
    }
    return columns;
}

void SqlSource::cancel() {
    cancelled_ = true;
    backend_->cancel();
}

ReadResult SqlSource::read(const ReadRequest& request, const ReadOptions& options,
                           const std::function<bool(long long, long long)>& progress) {
    cancelled_ = false;
    try {
        selectQuery(request, dialect_);  // refuses a typed statement that is not one SELECT
    } catch (const std::invalid_argument& e) {
        throw SqlError(e.what());
    }
    std::vector<std::string> range;
    if (request.hasFrom) range.push_back(request.from);
    if (request.hasTo) range.push_back(request.to);
    Backend& b = *backend_;
    try {
        if (b.transactional()) {
            b.command("BEGIN READ ONLY");
            b.command("SET LOCAL statement_timeout = " +
                      std::to_string(options.timeoutSeconds * 1000));
            b.command("SET LOCAL TIME ZONE 'UTC'");
            b.command("SET LOCAL DateStyle = 'ISO, YMD'");
        }
        ReadResult result;
        const long long tableRows = static_cast<long long>(DataTable::maxRows());
        const Extent extent = rangeExtent(b, request, dialect_, range, options.rowBound);
        const long long counted = extent.rows;
        const TimeSpan& span = extent.span;
        const long long buckets = std::max<long long>(1, options.rowBound / 2);
        result.reduced = span.hi > span.lo;
        // The last bucket must hold hi itself: the width is a hair more than the span's share.
        result.bucketWidth =
            result.reduced ? (span.hi - span.lo) / static_cast<double>(buckets) * (1 + 1e-12) : 0;
        const long long expected =
            result.reduced ? 2 * buckets : std::min(counted, request.rowLimit.value_or(counted));
        if (expected >= tableRows)
            throw SqlError(
                "The query gives " + std::to_string(expected) +
                " rows or more, more than a data base holds (" + std::to_string(tableRows - 1) +
                "): choose a shorter time range, a row limit, or a time column so that the "
                "server reduces the rows.");
        std::vector<std::string> parameters;
        if (result.reduced) parameters = {numberText(span.lo), numberText(result.bucketWidth)};
        parameters.insert(parameters.end(), range.begin(), range.end());
        const auto text = [&](const Literals* literals) {
            return result.reduced ? reductionQuery(request, dialect_, literals)
                                  : selectQuery(request, dialect_, literals);
        };

        TableBuilder builder(result.reduced, span.lo, result.bucketWidth, expected);
        if (result.reduced) builder.setReducedNames(reducedNames(request));
        b.stream(text, parameters, options.batchRows, [&](const RowsView& batch) {
            builder.add(batch);
            if (cancelled_ || (progress && !progress(builder.rows(), expected))) {
                cancelled_ = true;
                return false;
            }
            return true;
        });
        if (cancelled_) throw SqlError(kCancelled);
        if (b.transactional()) b.command("COMMIT");
        result.sourceRows = result.reduced ? builder.countedRows() : builder.rows();
        result.db = builder.take(request);
        return result;
    } catch (...) {  // also what progress threw: the connection stays usable
        if (b.transactional()) {
            try {
                b.command("ROLLBACK");
            } catch (const SqlError&) {  // a dropped connection has nothing to roll back
            }
        }
        if (cancelled_) throw SqlError(kCancelled);
        throw;
    }
}

}  // namespace velkora::sql
