/*
 * Implements the alert list as a vector of owned copies searched linearly. Each call that can
 * change the list ends with Notify, even when nothing matched.
 */
#include "core/alerts/RemindMsg.h"

#include <algorithm>

void TRemindMsgList::Add(const TRemindMsg& msg) {
    FItems.push_back(std::make_unique<TRemindMsg>(msg));
    Notify();
}

int TRemindMsgList::IndexOf(const QString& id) const {
    // The scan runs from the front, so among several alerts for one identifier the earliest one is
    // found.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->id.compare(id, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const TRemindMsg* TRemindMsgList::FindByID(const QString& id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : FItems[size_t(i)].get();
}

void TRemindMsgList::DeleteByid(const QString& id) {
    // Only the first match is erased; later messages with the same identifier stay in the list.
    if (const int i = IndexOf(id); i >= 0)
        FItems.erase(FItems.begin() + i);
    Notify();
}

void TRemindMsgList::UpdateReaded(const QString& id) {
    UpdateReadedAt(IndexOf(id));
}

void TRemindMsgList::UpdateReadedAt(int index) {
    if (index >= 0 && index < Count())
        FItems[size_t(index)]->Readed = true;
    Notify();
}

void TRemindMsgList::UpdateAllReaded() {
    for (auto& msg : FItems)
        msg->Readed = true;
    Notify();
}

void TRemindMsgList::DeleteAll() {
    FItems.clear();
    Notify();
}

int TRemindMsgList::GetUnReadcount() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const auto& m) { return !m->Readed; }));
}

// Without a handler set, changes go unannounced.
void TRemindMsgList::Notify() const {
    if (FItemChangeNotify)
        FItemChangeNotify();
}
