#pragma once
// The movement feed's reply read member by member. The all-day reply holds
// thousands of movements, so its usual form is scanned directly rather than
// built into a JSON document first. The scan takes plain JSON only: an
// escape, a literal in capitals, a surrogate, a member it reads given twice
// or in other letter case, or anything malformed makes it give up, and the
// reply is read through the JSON reader instead.

#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <vector>

// One member's value: a string as its text, anything else as the JSON
// reader gives it (a QJsonValue of a string costs a container of its own).
struct TFieldValue {
    QJsonValue Scalar{QJsonValue::Undefined}; // also for a string
    QString Text;                             // the string
    bool IsString = false;
};

// The members of one movement that the feed's reader takes (a movement that
// is no object has none).
struct TMovementFields {
    TFieldValue c, t, i, m, n, tm;
};

// The movements of data.allstock of the callback's JSON. False when the
// scan gave up; `items` is then of no use.
bool ScanUnusualReply(QStringView json, std::vector<TMovementFields>& items);

// The same through the JSON reader, for any text: false when the text is no
// JSON object (no reply at all).
bool ReadUnusualDocument(QStringView json, std::vector<TMovementFields>& items);
