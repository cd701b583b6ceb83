#pragma once
// The sector picker: the service's industry, concept and region sectors as
// labels to click; one industry, one region and any number of concepts. The
// lists are fetched in the background when the dialog is made.

#include "core/screener/BKSelection.h"
#include "core/screener/SeltionField.h"

#include <QDialog>
#include <QLabel>

class QTabWidget;
class QWidget;

class TBKLabel : public QLabel {
    Q_OBJECT
public:
    TBKLabel(const TBKSel& entry, QWidget* parent);
    QString Code() const { return FCode; }
    void SetSel(bool sel);

Q_SIGNALS:
    void clicked(const QString& code);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FCode;
    bool FIsTag = false;
};

class TFBKSelecttion : public QDialog {
    Q_OBJECT
public:
    explicit TFBKSelecttion(QWidget* parent = nullptr, bool fetchNow = true);

    // Installs the screener page's text (the background fetch calls this).
    void LoadPage(const QString& page);
    const TBKSelLst& List() const { return FBKLst; }
    TBKSelLst& List() { return FBKLst; }

    // Shows the page of `kind` modally, with the sectors `list` holds under
    // `tabSheetName` selected; on close writes the chosen sectors into it.
    // True when the selection changed.
    bool Pick(const QString& kind, const QString& tabSheetName, TSeltionFieldLst& list);
    // Writes the selection into the list (what closing the dialog does).
    void ApplySelection(const QString& tabSheetName, TSeltionFieldLst& list) const;
    // Clicking a label.
    void ToggleSector(const QString& code);
    bool SelChanged() const { return FSelChanged; }
    void ShowKind(const QString& kind);

private:
    TBKSelLst FBKLst;
    QTabWidget* FPages = nullptr;
    QWidget* FPanels[3] = {};
    bool FSelChanged = false;

    void LayoutLabels();
    void RepaintLabels();
    int KindIndex(const QString& kind) const;
};
