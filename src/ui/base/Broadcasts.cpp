#include "ui/base/Broadcasts.h"

#include "core/settings/LoadSettings.h"
#include "ui/base/BasAlphaFrm.h"

#include <QApplication>
#include <QPointer>
#include <QVector>

namespace {
template <class Fn> void ForEachAlphaForm(Fn fn) {
    // A window may create or destroy others while it reacts, so the list is
    // taken first and each entry checked before use.
    QVector<QPointer<TFBasAlphaFrm>> forms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TFBasAlphaFrm*>(w))
            forms.append(form);
    }
    for (const QPointer<TFBasAlphaFrm>& form : forms) {
        if (form)
            fn(*form);
    }
}
} // namespace

void RepaintAllForms(TPaintType vPaintType) {
    ForEachAlphaForm([vPaintType](TFBasAlphaFrm& f) { f.RepaintForm(vPaintType); });
}

void FontSizeChangeAll() {
    ForEachAlphaForm([](TFBasAlphaFrm& f) { f.FontSizeChange(); });
}

void FontNameChangeAll() {
    ForEachAlphaForm([](TFBasAlphaFrm& f) { f.FontNameChange(); });
}

void ReloadSettingsAndRepaint() {
    LoadSettings();
    RepaintAllForms(ptReSize);
}
