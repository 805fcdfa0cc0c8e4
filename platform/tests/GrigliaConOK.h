#pragma once
// An entry grid in a window whose default button is OK, as the registration windows have it,
// with the presses of OK counted: what a key or click in the grid must never reach.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/ui/Griglia.h"

struct GrigliaConOK {
    // `conCampoDopo`: a box after the grid, the window's next field.
    explicit GrigliaConOK(griglie::ModelloGriglia& modello, bool conCampoDopo = false)
    {
        d.setObjectName(QStringLiteral("frmProva"));
        g = new griglie::GrigliaRegistrazione(&d);
        g->ImpostaModello(&modello);
        auto* l = new QVBoxLayout(&d);
        l->addWidget(g);
        if (conCampoDopo) {
            dopo = new QLineEdit(&d);
            l->addWidget(dopo);
        }
        ok = new QPushButton(QStringLiteral("OK"), &d);
        ok->setDefault(true);
        l->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &d, [this] { ++premuto; });
    }

    // Shown and active, the grid holding the focus; false when the window did not become active.
    bool Mostra()
    {
        d.show();
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d))
            return false;
        g->setFocus();
        return true;
    }

    QDialog d;
    griglie::GrigliaRegistrazione* g = nullptr;
    QLineEdit* dopo = nullptr;
    QPushButton* ok = nullptr;
    int premuto = 0;
};
