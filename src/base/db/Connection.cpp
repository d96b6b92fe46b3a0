#include "db/Connection.h"

#include "db/DbError.h"
#include "platform/Cp949.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <atomic>
#include <list>
#include <memory>
#include <optional>

namespace db {

namespace {

using Firebird::CheckStatusWrapper;

constexpr unsigned sqlDialect = 3;
// Longest text that a number, date or time stamp column gives.
constexpr unsigned numberTextLength = 64;
// How long a write waits for a row that another station holds, instead of hanging the board.
constexpr int lockTimeoutSeconds = 3;

Firebird::IMaster* master() {
    static Firebird::IMaster* instance = Firebird::fb_get_master_interface();
    return instance;
}

bool isLostConnection(const ISC_STATUS* vector) {
    static constexpr ISC_STATUS lostCodes[] = {
        isc_network_error,      isc_net_read_err, isc_net_write_err, isc_net_connect_err,
        isc_lost_db_connection, isc_att_shutdown, isc_shutdown,
    };
    for (const ISC_STATUS* p = vector; p && *p != isc_arg_end;) {
        if (*p == isc_arg_gds) {
            if (std::find(std::begin(lostCodes), std::end(lostCodes), p[1]) != std::end(lostCodes))
                return true;
            p += 2;
        } else if (*p == isc_arg_cstring) {
            p += 3;
        } else {
            p += 2;
        }
    }
    return false;
}

// Calls of the client library report into this status; check() turns an error into DbError.
class Status final {
public:
    Status()
        : m_status(master()->getStatus())
        , m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Q_DISABLE_COPY_MOVE(Status)

    CheckStatusWrapper* ptr() { return &m_wrapper; }

    [[nodiscard]] bool failed() const {
        return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
    }

    [[nodiscard]] DbError error() {
        char buffer[2048] = {};
        master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1, &m_wrapper);
        QString message = platform::cp949::decode(QByteArrayView(buffer)).trimmed();
        if (message.isEmpty())
            message = QStringLiteral("Unknown database error");
        return DbError(message, isLostConnection(m_wrapper.getErrors())
                                    ? FailureKind::ConnectionLost
                                    : FailureKind::Refused);
    }

    void check() {
        if (failed())
            throw error();
    }

    void clear() { m_wrapper.init(); }

private:
    Firebird::IStatus* m_status;
    CheckStatusWrapper m_wrapper;
};

// Owns one reference-counted interface of the client library.
template <typename T> class Ref final {
public:
    Ref() = default;
    explicit Ref(T* p)
        : m_p(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept
        : m_p(other.release()) {}
    Ref& operator=(Ref&& other) noexcept {
        reset(other.release());
        return *this;
    }

    void reset(T* p = nullptr) {
        if (m_p)
            m_p->release();
        m_p = p;
    }
    T* release() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

struct XpbDisposer {
    void operator()(Firebird::IXpbBuilder* builder) const { builder->dispose(); }
};
using XpbBuilder = std::unique_ptr<Firebird::IXpbBuilder, XpbDisposer>;

XpbBuilder newXpb(Status& status, unsigned kind) {
    XpbBuilder builder(master()->getUtilInterface()->getXpbBuilder(status.ptr(), kind, nullptr, 0));
    status.check();
    return builder;
}

void putString(Firebird::IXpbBuilder* builder, CheckStatusWrapper* status, unsigned char tag,
               const QString& value) {
    const QByteArray bytes = platform::cp949::encode(value);
    builder->insertString(status, tag, bytes.constData());
}

// The output columns as the server describes them, rebuilt so that every column arrives as
// nullable text: one simple row type for the whole program.
struct TextRowLayout {
    Ref<Firebird::IMessageMetadata> metadata;
    QStringList names;
    QList<bool> blankPadded; // CHAR columns, whose trailing blanks are padding
    QList<unsigned> offsets;
    QList<unsigned> nullOffsets;
    unsigned length = 0;
};

TextRowLayout textRowLayout(Status& status, Firebird::IMessageMetadata* described) {
    TextRowLayout layout;
    const unsigned count = described->getCount(status.ptr());
    status.check();
    Ref<Firebird::IMetadataBuilder> builder(described->getBuilder(status.ptr()));
    status.check();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned type = described->getType(status.ptr(), i) & ~1u;
        const unsigned ownLength = described->getLength(status.ptr(), i);
        QString alias = QString::fromLatin1(described->getAlias(status.ptr(), i));
        if (alias.isEmpty())
            alias = QString::fromLatin1(described->getField(status.ptr(), i));
        status.check();
        const bool isText = type == SQL_TEXT || type == SQL_VARYING;
        builder->setType(status.ptr(), i, SQL_VARYING + 1);
        builder->setSubType(status.ptr(), i, 0);
        builder->setScale(status.ptr(), i, 0);
        builder->setCharSet(status.ptr(), i, 0);
        builder->setLength(status.ptr(), i, isText ? std::max(ownLength, 1u) : numberTextLength);
        status.check();
        layout.names.append(alias);
        layout.blankPadded.append(type == SQL_TEXT);
    }
    layout.metadata.reset(builder->getMetadata(status.ptr()));
    status.check();
    layout.length = layout.metadata->getMessageLength(status.ptr());
    for (unsigned i = 0; i < count; ++i) {
        layout.offsets.append(layout.metadata->getOffset(status.ptr(), i));
        layout.nullOffsets.append(layout.metadata->getNullOffset(status.ptr(), i));
    }
    status.check();
    return layout;
}

QList<Value> decodeRow(const TextRowLayout& layout, const QByteArray& buffer) {
    QList<Value> row;
    row.reserve(layout.names.size());
    const char* base = buffer.constData();
    for (qsizetype i = 0; i < layout.names.size(); ++i) {
        const auto isNull = *reinterpret_cast<const short*>(base + layout.nullOffsets[i]);
        if (isNull) {
            row.append(Value());
            continue;
        }
        const char* field = base + layout.offsets[i];
        QByteArrayView bytes(field + 2, *reinterpret_cast<const ISC_USHORT*>(field));
        // The one place where CHAR padding goes: every value is otherwise kept as stored,
        // leading blanks and a VARCHAR's trailing blanks included.
        if (layout.blankPadded[i]) {
            while (bytes.endsWith(' '))
                bytes.chop(1);
        }
        row.append(Value(platform::cp949::decode(bytes)));
    }
    return row;
}

// A read statement prepared on the server, kept for the next run of the same text.
struct PreparedQuery {
    QByteArray text;
    Ref<Firebird::IStatement> statement;
    TextRowLayout layout;
};

// Opens the statement's cursor in the transaction and fetches every row.
ResultSet run(const PreparedQuery& query, Firebird::ITransaction* transaction);

} // namespace

struct Connection::Private {
    Ref<Firebird::IAttachment> attachment;
    Ref<Firebird::ITransaction> transaction;
    bool readOnly = false; // the open transaction's access
    QElapsedTimer transactionAge;
    // The read statements run lately, the latest first (see Connection::query).
    std::list<PreparedQuery> prepared;
    std::optional<ConnectionSettings> settings; // of the last connect, for reconnecting
    bool lost = false;
    std::atomic<bool> abandoned{false};

    void requireConnectionOrLost() const {
        if (abandoned)
            throw DbError(QStringLiteral("The work on this connection was given up"),
                          FailureKind::ConnectionLost);
    }

    void requireConnection() const {
        if (abandoned)
            throw DbError(QStringLiteral("The work on this connection was given up"),
                          FailureKind::ConnectionLost);
        if (!attachment)
            throw DbError(QStringLiteral("Not connected to the database"));
    }

    // After the link to the server is lost, the transaction cannot be ended on the server; it
    // is dropped here, so that the next piece of work reports the real failure again.
    void noteFailure(const DbError& error) {
        if (error.connectionLost()) {
            prepared.clear();
            transaction.reset();
            lost = true;
        }
    }

    // The prepared statement of the text: taken from those kept (and moved to the front), or
    // prepared now and kept, the least recently run one let go beyond the limit.
    PreparedQuery& preparedQuery(Firebird::ITransaction* transaction, const QByteArray& text,
                                 bool& reused) {
        const auto kept = std::find_if(prepared.begin(), prepared.end(),
                                       [&](const PreparedQuery& p) { return p.text == text; });
        reused = kept != prepared.end();
        if (reused) {
            prepared.splice(prepared.begin(), prepared, kept);
            return prepared.front();
        }
        Status status;
        Ref<Firebird::IStatement> statement(attachment->prepare(
            status.ptr(), transaction, static_cast<unsigned>(text.size()), text.constData(),
            sqlDialect, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        status.check();
        Ref<Firebird::IMessageMetadata> described(statement->getOutputMetadata(status.ptr()));
        status.check();
        TextRowLayout layout = textRowLayout(status, described.get());
        prepared.push_front({text, std::move(statement), std::move(layout)});
        while (prepared.size() > Connection::preparedQueryLimit)
            prepared.pop_back();
        return prepared.front();
    }

    void forget(const QByteArray& text) {
        prepared.remove_if([&](const PreparedQuery& p) { return p.text == text; });
    }

    // A read joins whatever transaction is open, else starts a read-only one.
    Firebird::ITransaction* readingTransaction(Connection& self) {
        if (!transaction)
            self.startTransaction(Access::ReadOnly);
        return transaction.get();
    }
};

Connection::Connection()
    : d(std::make_unique<Private>()) {}

Connection::~Connection() {
    disconnect();
}

void Connection::connect(const ConnectionSettings& settings) {
    disconnect();
    Status status;
    const XpbBuilder dpb = newXpb(status, Firebird::IXpbBuilder::DPB);
    putString(dpb.get(), status.ptr(), isc_dpb_user_name, settings.user);
    putString(dpb.get(), status.ptr(), isc_dpb_password, settings.password);
    dpb->insertInt(status.ptr(), isc_dpb_connect_timeout, settings.connectTimeoutSeconds);
    status.check();

    const QByteArray target =
        platform::cp949::encode(QString(settings.host.trimmed() + u':' + settings.database));
    Ref<Firebird::IProvider> provider(master()->getDispatcher());
    Firebird::IAttachment* attachment =
        provider->attachDatabase(status.ptr(), target.constData(),
                                 dpb->getBufferLength(status.ptr()), dpb->getBuffer(status.ptr()));
    status.check();
    d->attachment.reset(attachment);
    d->settings = settings;
    d->lost = false;
}

void Connection::abandon() noexcept {
    d->abandoned = true;
}

bool Connection::lost() const {
    return d->lost;
}

void Connection::connectLater(const ConnectionSettings& settings) {
    disconnect();
    d->settings = settings;
    d->lost = true;
}

void Connection::reconnectIfLost() {
    d->requireConnectionOrLost();
    if (!d->lost || !d->settings)
        return;
    ConnectionSettings settings = *d->settings;
    settings.connectTimeoutSeconds =
        std::min(settings.connectTimeoutSeconds, reconnectTimeoutSeconds);
    try {
        connect(settings);
    } catch (const DbError& error) {
        // Still lost; the next piece of work tries again.
        d->settings = settings;
        d->lost = true;
        throw DbError(error.message(), FailureKind::ConnectionLost);
    }
}

void Connection::disconnect() noexcept {
    d->settings.reset();
    d->lost = false;
    // Nothing to end: no call into the client library (the window thread prepares fresh
    // connections this way, and must not wait on the library's locks).
    if (!d->transaction && !d->attachment)
        return;
    d->prepared.clear();
    Status status;
    if (d->transaction) {
        d->transaction->rollback(status.ptr());
        if (!status.failed())
            d->transaction.release(); // rollback() released it
        d->transaction.reset();
        status.clear();
    }
    if (d->attachment) {
        d->attachment->detach(status.ptr());
        if (!status.failed())
            d->attachment.release(); // detach() released it
        d->attachment.reset();
    }
}

bool Connection::isConnected() const {
    return static_cast<bool>(d->attachment);
}

bool Connection::inTransaction() const {
    return static_cast<bool>(d->transaction);
}

void Connection::startTransaction(Access access) {
    d->requireConnection();
    if (d->transaction)
        throw DbError(QStringLiteral("A transaction is already open"));
    Status status;
    const XpbBuilder tpb = newXpb(status, Firebird::IXpbBuilder::TPB);
    tpb->insertTag(status.ptr(), access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(status.ptr(), isc_tpb_read_committed);
    tpb->insertTag(status.ptr(), isc_tpb_rec_version);
    tpb->insertTag(status.ptr(), isc_tpb_wait);
    tpb->insertInt(status.ptr(), isc_tpb_lock_timeout, lockTimeoutSeconds);
    Firebird::ITransaction* transaction = d->attachment->startTransaction(
        status.ptr(), tpb->getBufferLength(status.ptr()), tpb->getBuffer(status.ptr()));
    if (status.failed()) {
        DbError error = status.error();
        d->noteFailure(error);
        throw error;
    }
    d->transaction.reset(transaction);
    d->readOnly = access == Access::ReadOnly;
    d->transactionAge.start();
}

void Connection::beginReading() {
    if (!d->transaction)
        return;
    const qint64 lifetime = d->settings ? d->settings->readTransactionLifetime.count() : 0;
    if (d->readOnly && d->transactionAge.elapsed() < lifetime)
        return;
    commit();
}

void Connection::beginWriting() {
    if (d->transaction && !d->readOnly)
        return;
    commit();
    startTransaction(Access::ReadWrite);
}

void Connection::commit() {
    d->requireConnection();
    if (!d->transaction)
        return;
    Status status;
    d->transaction->commit(status.ptr());
    if (status.failed()) {
        DbError error = status.error();
        d->noteFailure(error);
        throw error;
    }
    d->transaction.release(); // commit() released it
}

void Connection::rollback() {
    if (!d->transaction)
        return;
    Status status;
    d->transaction->rollback(status.ptr());
    if (status.failed()) {
        // A transaction that cannot be rolled back is gone with its connection; forget it.
        DbError error = status.error();
        d->transaction.reset();
        d->noteFailure(error);
        throw error;
    }
    d->transaction.release(); // rollback() released it
}

qint64 Connection::execute(const QString& sql) {
    d->requireConnection();
    beginWriting();
    Firebird::ITransaction* transaction = d->transaction.get();
    const QByteArray text = platform::cp949::encode(sql);
    Status status;
    Ref<Firebird::IStatement> statement(d->attachment->prepare(status.ptr(), transaction,
                                                               static_cast<unsigned>(text.size()),
                                                               text.constData(), sqlDialect, 0));
    qint64 rows = 0;
    if (!status.failed())
        statement->execute(status.ptr(), transaction, nullptr, nullptr, nullptr, nullptr);
    if (!status.failed())
        rows = static_cast<qint64>(statement->getAffectedRecords(status.ptr()));
    if (status.failed()) {
        DbError error = status.error();
        d->noteFailure(error);
        throw error;
    }
    return rows;
}

ResultSet Connection::query(const QString& sql) {
    d->requireConnection();
    Firebird::ITransaction* transaction = d->readingTransaction(*this);
    const QByteArray text = platform::cp949::encode(sql);
    bool reused = false;
    try {
        try {
            return run(d->preparedQuery(transaction, text, reused), transaction);
        } catch (const DbError& error) {
            // A kept statement that fails (the table changed under it, say) is prepared again
            // once; a statement that fails when fresh fails as it is.
            d->forget(text);
            if (!reused || error.connectionLost())
                throw;
            return run(d->preparedQuery(transaction, text, reused), transaction);
        }
    } catch (const DbError& error) {
        d->forget(text);
        d->noteFailure(error);
        throw;
    }
}

namespace {

ResultSet run(const PreparedQuery& query, Firebird::ITransaction* transaction) {
    Status status;
    Ref<Firebird::IResultSet> cursor(query.statement->openCursor(
        status.ptr(), transaction, nullptr, nullptr, query.layout.metadata.get(), 0));
    status.check();
    QList<QList<Value>> rows;
    QByteArray buffer(static_cast<qsizetype>(query.layout.length), Qt::Uninitialized);
    while (cursor->fetchNext(status.ptr(), buffer.data()) == Firebird::IStatus::RESULT_OK)
        rows.append(decodeRow(query.layout, buffer));
    status.check();
    cursor->close(status.ptr());
    if (!status.failed())
        cursor.release(); // close() released it
    status.check();
    return ResultSet(query.layout.names, std::move(rows));
}

} // namespace

} // namespace db
