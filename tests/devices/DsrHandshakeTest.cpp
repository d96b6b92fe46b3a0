#include "devices/DsrHandshake.h"
#include "devices/DeviceTexts.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// The DTR/DSR handshake through the seam around the port: a printer whose DSR the test scripts
// (pseudo-terminals have no modem lines).
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

using Dsr = std::optional<bool>;
constexpr Dsr high = true;
constexpr Dsr low = false;
constexpr Dsr unknown = std::nullopt;

// DSR as scripted, one answer a read, the last one for good; what happened, in order.
class ScriptedLine final : public devices::PrinterLine {
public:
    // Every write fails with `failure` when one is given.
    explicit ScriptedLine(QList<Dsr> script, std::optional<QString> failure = std::nullopt)
        : failure(std::move(failure))
        , m_script(std::move(script)) {}

    Dsr dataSetReady() override {
        const Dsr answer = m_script.size() > 1 ? m_script.takeFirst() : m_script.first();
        events.append(!answer ? u"?"_s : *answer ? u"ready"_s : u"busy"_s);
        if (onRead)
            onRead();
        return answer;
    }
    std::optional<QString> write(const QByteArray& bytes,
                                 std::chrono::milliseconds bound) override {
        events.append(u"write %1"_s.arg(bytes.size()));
        written += bytes;
        bounds.append(bound);
        return failure;
    }

    std::optional<QString> failure;
    QStringList events;
    QByteArray written;
    QList<std::chrono::milliseconds> bounds;
    std::function<void()> onRead;

private:
    QList<Dsr> m_script;
};

QByteArray bytes(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i % 251);
    return data;
}

// Each chunk goes out once DSR is high and is drained (the write returns) before DSR is read
// again; a printer busy between chunks is waited for.
TEST(DsrHandshake, EachChunkWaitsForDsrAndIsDrainedBeforeDsrIsReadAgain) {
    const QByteArray ticket = bytes(600);
    ScriptedLine line({low, high, low, low, high, high});
    const devices::HandshakeWrite written =
        devices::writeWithHandshake(line, ticket, 3000ms, std::stop_token{});
    EXPECT_EQ(written.failure, std::nullopt);
    EXPECT_FALSE(written.linesUnknown);
    EXPECT_EQ(line.events, (QStringList{u"busy"_s, u"ready"_s, u"write 256"_s, u"busy"_s, u"busy"_s,
                                        u"ready"_s, u"write 256"_s, u"ready"_s, u"write 88"_s}));
    EXPECT_EQ(line.written, ticket);
    // Every write has what is left of the one bound.
    for (const std::chrono::milliseconds bound : line.bounds) {
        EXPECT_LE(bound, 3000ms);
        EXPECT_GT(bound, 2500ms);
    }
}

// A printer that never becomes ready, or stops being ready, ends the write at its bound; a stop
// (the program ending) ends the wait at once.
TEST(DsrHandshake, AWaitForDsrEndsAtTheBoundOrAtAStop) {
    struct Case {
        const char* name;
        QList<Dsr> script;
        qsizetype writtenBefore;
    };
    for (const Case& c :
         {Case{"never ready", {low}, 0}, Case{"busy after the first chunk", {high, low}, 256}}) {
        SCOPED_TRACE(c.name);
        ScriptedLine line(c.script);
        const devices::HandshakeWrite written =
            devices::writeWithHandshake(line, bytes(600), 60ms, std::stop_token{});
        EXPECT_EQ(written.failure, devices::texts::printerNotReady.toString());
        EXPECT_EQ(line.written.size(), c.writtenBefore);
    }

    std::stop_source stop;
    ScriptedLine line({low});
    line.onRead = [&] {
        if (line.events.size() == 3)
            stop.request_stop();
    };
    const devices::HandshakeWrite written =
        devices::writeWithHandshake(line, bytes(600), 60s, stop.get_token());
    EXPECT_EQ(written.failure, devices::texts::writeInterrupted.toString());
    EXPECT_EQ(line.events.size(), 3);
    EXPECT_TRUE(line.written.isEmpty());
}

// A port that cannot report its lines writes every chunk without waiting, and says so; a write
// that fails ends the rest.
TEST(DsrHandshake, APortWithoutLinesWritesWithoutWaitingAndAFailedWriteEndsIt) {
    ScriptedLine blind({unknown});
    const devices::HandshakeWrite written =
        devices::writeWithHandshake(blind, bytes(513), 3000ms, std::stop_token{});
    EXPECT_EQ(written.failure, std::nullopt);
    EXPECT_TRUE(written.linesUnknown);
    EXPECT_EQ(blind.events,
              (QStringList{u"?"_s, u"write 256"_s, u"?"_s, u"write 256"_s, u"?"_s, u"write 1"_s}));

    ScriptedLine failing({high}, u"Input/output error"_s);
    EXPECT_EQ(devices::writeWithHandshake(failing, bytes(600), 3000ms, std::stop_token{}).failure,
              u"Input/output error"_s);
    EXPECT_EQ(failing.events, (QStringList{u"ready"_s, u"write 256"_s}));
}

} // namespace
