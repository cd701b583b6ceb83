#pragma once
// Desktops without a notification centre the program can reach.

#include "platform/DesktopNotices.h"

class NoDesktopNotices : public DesktopNotices {
    Q_OBJECT
public:
    using DesktopNotices::DesktopNotices;

    bool available() const override { return false; }
    QString unavailableReason() const override;
    void send(const QString&, const QString&, const QList<Action>&, const QString&) override {}
};
