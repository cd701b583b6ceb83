#pragma once
// One price alert and the list the message box files them in.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct TRemindMsg {
    bool Readed = false;
    QString id;
    QString Name;
    QString Msg;                           // two lines, "\r\n" between them
    QString MsgType = QStringLiteral("1"); // "1" alert, "2" plain notice
    int ChangeWay = 0;                     // 1 rising, -1 falling, 0 neither

    bool operator==(const TRemindMsg&) const = default;
};

// Owns its messages, in arrival order. Every change made through the list's
// own operations raises OnItemChangeNotify afterwards, so whoever mirrors the
// unread state (the tray flashing) never falls behind.
// Read state belongs to each message: reading the second alert of a security
// must not make the first look read, nor the other way round.
class TRemindMsgList {
public:
    using TItemChangeNotify = std::function<void()>;
    void SetOnItemChangeNotify(TItemChangeNotify notify) { FItemChangeNotify = std::move(notify); }

    int Count() const { return int(FItems.size()); }
    const TRemindMsg& At(int index) const { return *FItems[size_t(index)]; }

    void Add(const TRemindMsg& msg);
    // Identifiers compare without regard to letter case; these act on the
    // first message of that identifier.
    const TRemindMsg* FindByID(const QString& id) const;
    void DeleteByid(const QString& id);
    void UpdateReaded(const QString& id);

    // Marks the message at index read; an index out of range changes nothing
    // but still notifies, like UpdateReaded with an unknown identifier.
    void UpdateReadedAt(int index);
    void UpdateAllReaded();
    void DeleteAll();
    int GetUnReadcount() const;

private:
    int IndexOf(const QString& id) const;
    void Notify() const;

    std::vector<std::unique_ptr<TRemindMsg>> FItems;
    TItemChangeNotify FItemChangeNotify;
};
