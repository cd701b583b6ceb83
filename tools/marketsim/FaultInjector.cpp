/*
 * Turns successful market replies into faulty ones so that clients can be tested. FaultInjector
 * keeps a list of faults behind a mutex and hands them out in turn through next. apply rewrites a
 * 200 response into the chosen form, mostly through content providers that write while the reply
 * is being sent. release sets a flag and wakes a condition variable, which ends every waiting
 * stall, trickle and endless body and keeps the injector idle until set is called again. The
 * /_faults path shows or replaces the list.
 */
#include "marketsim/FaultInjector.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <string>

namespace marketsim {

namespace {

struct FaultName {
    Fault fault;
    const char* name;
};

constexpr FaultName kFaultNames[] = {
    {Fault::Error, "error"},         {Fault::Garbage, "garbage"},     {Fault::Truncate, "truncate"},
    {Fault::Stall, "stall"},         {Fault::Trickle, "trickle"},     {Fault::Reset, "reset"},
    {Fault::Oversized, "oversized"}, {Fault::BadFields, "badfields"},
};

// The error page is announced at 20 MB and filled from 64 KB blocks. Trickle sends 2 bytes per 500
// ms step, i.e. 4 bytes a second.
constexpr size_t kErrorPageBytes = size_t(20) * 1024 * 1024;
constexpr int kStallMs = 60000;
constexpr int kTrickleStepMs = 500;
constexpr size_t kTrickleStepBytes = 2;
constexpr size_t kGarbageBytes = 4096;

// Returns empty text for a fault missing from the table.
const char* NameOf(Fault fault) {
    for (const FaultName& f : kFaultNames)
        if (f.fault == fault)
            return f.name;
    return "";
}

std::string Block(char fill) {
    return std::string(64 * 1024, fill);
}

// A fixed sequence, so that a run can be repeated byte for byte.
std::string GarbageBytes(qsizetype seed) {
    // Each byte is the top 8 bits of a 32-bit state advanced by a fixed multiply and add from a
    // start derived from the seed, so equal seeds give equal bytes.
    std::string bytes(kGarbageBytes, '\0');
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return bytes;
}

// ---- damaged fields

// Quote records: v_id="f0~f1~...";  The n-th record gets the n-th kind of damage.
QByteArray DamageQuoteRecord(const QByteArray& fields, int n) {
    // Records with fewer than five fields pass through untouched. The kind of damage cycles every
    // six records.
    QList<QByteArray> parts = fields.split('~');
    if (parts.size() < 5)
        return fields;
    switch (n % 6) {
    case 0:
        parts[3] = "abc";
        break;
    case 1:
        parts[3] = "NaN";
        break;
    case 2:
        parts[3] = "1e308";
        parts[4] = "inf";
        break;
    case 3:
        parts[1] = "\xFF\xFE\x80\x81";
        break; // not GBK
    case 4:
        // Keeps only the first three fields.
        parts = parts.mid(0, 3);
        break; // members missing
    default:
        parts[3] = "-1e300";
        break;
    }
    return parts.join('~');
}

QByteArray DamageQuoteReply(const QByteArray& body) {
    QByteArray out;
    qsizetype from = 0;
    int n = 0;
    // Each record is the text between =" and the next quote. from is set to the closing quote, so
    // that quote is copied with the following stretch or the tail. A record without a closing
    // quote stops the scan and leaves the rest as it is.
    for (qsizetype open; (open = body.indexOf("=\"", from)) >= 0;) {
        const qsizetype close = body.indexOf('"', open + 2);
        if (close < 0)
            break;
        out += body.mid(from, open + 2 - from);
        out += DamageQuoteRecord(body.mid(open + 2, close - open - 2), n++);
        from = close;
    }
    return out + body.mid(from);
}

// JSON-like replies: numeric members in turn become a text, NaN, a huge
// number, invalid GBK, or disappear.
QByteArray DamageJsonReply(const QByteArray& body) {
    static const QRegularExpression member(
        QStringLiteral(R"re("([A-Za-z0-9_]+)":(-?[0-9][0-9.eE+-]*)(,?))re"));
    // Latin-1 maps every byte to one character and back, so bytes that are not UTF-8 survive the
    // regex pass.
    const QString text = QString::fromLatin1(body); // byte-preserving
    QString out;
    qsizetype from = 0;
    int n = 0;
    for (auto it = member.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        const QString key = QLatin1Char('"') + m.captured(1) + QStringLiteral("\":");
        // The kind of damage cycles every five numeric members, in order of appearance. The fifth
        // case drops the member together with its trailing comma.
        switch (n++ % 5) {
        case 0:
            out += key + QStringLiteral("\"abc\"") + m.captured(3);
            break;
        case 1:
            out += key + QStringLiteral("NaN") + m.captured(3);
            break;
        case 2:
            out += key + QStringLiteral("1e308") + m.captured(3);
            break;
        case 3:
            out += key + QStringLiteral("\"\xFF\xFE\"") + m.captured(3);
            break;
        default:
            break; // the member is left out
        }
        from = m.capturedEnd();
    }
    return (out + text.mid(from)).toLatin1();
}

QByteArray DamageFields(const QByteArray& body) {
    // Bodies containing both v_ and a tilde are treated as quote records; every other body is
    // treated as JSON-like.
    return body.contains("v_") && body.contains('~') ? DamageQuoteReply(body) : DamageJsonReply(body);
}

} // namespace

QStringList FaultNames() {
    QStringList names;
    for (const FaultName& f : kFaultNames)
        names << QLatin1String(f.name);
    return names;
}

bool ParseFaults(const QString& text, QList<Fault>& faults, QString& error) {
    QList<Fault> parsed;
    // Empty words are skipped, so an empty text parses to an empty list. Names are trimmed and
    // lowercased, and the first unknown one fails the whole text with faults left unchanged.
    for (const QString& word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = word.trimmed().toLower();
        const auto known = std::find_if(std::begin(kFaultNames), std::end(kFaultNames),
                                        [&](const FaultName& f) { return name == QLatin1String(f.name); });
        if (known == std::end(kFaultNames)) {
            error = QStringLiteral("unknown fault \"%1\" (known: %2)")
                        .arg(name, FaultNames().join(QLatin1Char(',')));
            return false;
        }
        parsed << known->fault;
    }
    faults = parsed;
    return true;
}

void FaultInjector::set(const QList<Fault>& faults) {
    std::lock_guard lock(FLock);
    FFaults = faults;
    // Restarts the rotation at the first fault and clears the released state.
    FNext = 0;
    FReleased = false;
}

QList<Fault> FaultInjector::faults() const {
    std::lock_guard lock(FLock);
    return FFaults;
}

bool FaultInjector::next(Fault& fault) {
    std::lock_guard lock(FLock);
    if (FFaults.isEmpty() || FReleased)
        return false;
    // Faults rotate by a running counter. E.g. with error,stall the third request gets error
    // again.
    fault = FFaults[FNext++ % FFaults.size()];
    return true;
}

bool FaultInjector::waitReleased(int milliseconds) {
    std::unique_lock lock(FLock);
    // True as soon as release has run, false after the timeout. A zero timeout only checks the
    // flag.
    return FWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return FReleased; });
}

void FaultInjector::release() {
    {
        std::lock_guard lock(FLock);
        FReleased = true;
        // With the list cleared, handleControl reports no active faults after a release.
        FFaults.clear();
    }
    // Notifies outside the lock, so woken waiters can take it at once.
    FWake.notify_all();
}

bool FaultInjector::handleControl(const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/_faults")
        return false;
    if (req.has_param("set")) {
        QList<Fault> faults;
        QString error;
        // On a bad name the reply is 400 with the message, and the active list stays as it was.
        // Otherwise, with or without set, the reply lists the active faults separated by commas.
        if (!ParseFaults(QString::fromStdString(req.get_param_value("set")), faults, error)) {
            res.status = 400;
            res.set_content(error.toStdString() + "\n", "text/plain; charset=utf-8");
            return true;
        }
        set(faults);
    }
    QStringList active;
    for (Fault f : faults())
        active << QLatin1String(NameOf(f));
    res.status = 200;
    res.set_content(active.join(QLatin1Char(',')).toStdString() + "\n", "text/plain; charset=utf-8");
    return true;
}

void FaultInjector::apply(httplib::Response& res) {
    Fault fault;
    if (res.status != 200 || !next(fault))
        return;
    // The body moves into a shared pointer held by the provider lambdas, because they run after
    // apply returns.
    const auto body = std::make_shared<const std::string>(std::move(res.body));
    res.body.clear();
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type"); // each form below sets its own
    switch (fault) {
    case Fault::Error:
        res.status = 500;
        res.set_content_provider(kErrorPageBytes, "text/html",
                                 [](size_t offset, size_t length, httplib::DataSink& sink) {
                                     static const std::string head = "<html><body>Internal Server Error ";
                                     static const std::string filler = Block('E');
                                     const std::string& source = offset == 0 ? head : filler;
                                     return sink.write(source.data(), std::min(length, source.size()));
                                 });
        break;
    case Fault::Garbage: {
        // A process-wide counter gives each garbage reply a new seed, so a run repeats byte for
        // byte from the start of the process.
        static std::atomic<qsizetype> seed{0};
        res.set_content(GarbageBytes(++seed), type);
        break;
    }
    case Fault::Truncate:
        // Writes the first half of the body on the first call and then returns false, so the
        // announced full length is never reached.
        res.set_content_provider(body->size(), type, [body](size_t offset, size_t, httplib::DataSink& sink) {
            const size_t half = body->size() / 2;
            if (offset < half)
                sink.write(body->data() + offset, half - offset);
            return false; // the connection drops with the rest unsent
        });
        break;
    case Fault::Stall:
        // Blocks this handler for up to a minute, or until release, and then sends the intact
        // body.
        waitReleased(kStallMs);
        res.body = *body;
        break;
    case Fault::Trickle:
        res.set_content_provider(
            body->size(), type, [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                // Each step waits 500 ms first and stops the body once the injector is released.
                if (waitReleased(kTrickleStepMs))
                    return false;
                return sink.write(body->data() + offset, std::min(kTrickleStepBytes, body->size() - offset));
            });
        break;
    case Fault::Reset:
        res.set_content_provider(body->size(), type,
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        break;
    case Fault::Oversized:
        res.set_chunked_content_provider(type, [this](size_t, httplib::DataSink& sink) {
            static const std::string filler = Block('9');
            // No length is announced; 64 KB blocks of '9' go out until release or until a write
            // fails.
            return !waitReleased(0) && sink.write(filler.data(), filler.size());
        });
        break;
    case Fault::BadFields: {
        // The damaged body keeps the original Content-Type.
        const QByteArray damaged = DamageFields(QByteArray::fromStdString(*body));
        res.set_content(damaged.constData(), size_t(damaged.size()), type);
        break;
    }
    }
}

} // namespace marketsim
