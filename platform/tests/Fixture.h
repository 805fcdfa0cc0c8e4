#pragma once
// Shared test fixture: a fresh context, a temporary program folder with the empty firm
// template, settings kept in that folder, and a message handler that records every text and
// answers from a script.

#include <QByteArray>
#include <functional>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"

class GestoreTest : public Messaggi::Gestore {
public:
    struct Voce {
        Messaggi::Tipo tipo;
        QString testo;
    };
    QList<Voce> mostrati;
    QList<bool> risposte;  // answers to questions, first first; none left means No/Cancel
    bool invio = false;    // none left means the box's default button, as Enter gives
    // Runs while each message is shown, before its answer: what the user does meanwhile.
    std::function<void(const Voce&)> mostrando;

    bool Mostra(Messaggi::Tipo tipo, const QString& testo) override
    {
        mostrati.append({tipo, testo});
        if (mostrando)
            mostrando(mostrati.last());
        if (!risposte.isEmpty())
            return risposte.takeFirst();
        return invio && tipo != Messaggi::Tipo::ChiediConfermaNo;
    }
    [[noreturn]] void Termina(int codice) override { throw Messaggi::ProgrammaTerminato(codice); }

    QString Ultimo() const { return mostrati.isEmpty() ? QString() : mostrati.last().testo; }
    QStringList Testi() const
    {
        QStringList t;
        for (const Voce& v : mostrati) t << v.testo;
        return t;
    }
    void Pulisci() { mostrati.clear(); risposte.clear(); }
};

class AmbienteTest {
public:
    AmbienteTest() : m_cartellaIniziale(QDir::currentPath())
    {
        QVERIFY2(m_dir.isValid(), "temporary folder");
        Registro::ImpostaCartella(m_dir.filePath(QStringLiteral("config")));
        Registro::ImpostaApplicazione(QString());
        m_precedente = Messaggi::ImpostaGestore(&messaggi);
        // Lock waits pass no real time: a lock nobody ends is waited out at once.
        m_pausaBlocchi = db::ImpostaPausaBlocchi([](int) {});
        QDir(m_dir.path()).mkpath(QStringLiteral("MDB_Vuoto"));
        QFile::copy(Modello(), ProgrammaFile(QStringLiteral("MDB_Vuoto/Brevix.mdb")));
        QFile::setPermissions(ProgrammaFile(QStringLiteral("MDB_Vuoto/Brevix.mdb")),
                              QFile::ReadOwner | QFile::WriteOwner);
        QDir::setCurrent(m_dir.path());
    }
    ~AmbienteTest()
    {
        modDatabase::ChiudiDatabase();
        // Settings still waiting (a window's place saved on closing) go into this folder while
        // it is there: at the program's end they would make it again after it was removed.
        Registro::ScriviInAttesa();
        QDir::setCurrent(m_cartellaIniziale);
        Messaggi::ImpostaGestore(m_precedente);
        db::ImpostaPausaBlocchi(m_pausaBlocchi);
    }

    // The template built with the program.
    static QString Modello() { return QString::fromLocal8Bit(qgetenv("BREVIX_MODELLO")); }
    static QString CartellaBinari() { return QString::fromLocal8Bit(qgetenv("BREVIX_BIN")); }

    QString Programma() const { return m_dir.path(); }
    QString ProgrammaFile(const QString& nome) const { return m_dir.filePath(nome); }

    // Makes the firm folder AZ_<nome> from the template and returns its path.
    QString CreaDitta(const QString& nome)
    {
        const QString cartella = m_dir.filePath(QStringLiteral("AZ_") + nome);
        QDir().mkpath(cartella);
        QFile::copy(Modello(), cartella + QStringLiteral("/Brevix.mdb"));
        QFile::setPermissions(cartella + QStringLiteral("/Brevix.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        return cartella;
    }
    // Creates the firm and makes its folder the current one, as the firm window does.
    QString EntraInDitta(const QString& nome)
    {
        const QString c = CreaDitta(nome);
        QDir::setCurrent(c);
        return c;
    }

    // The test's own context: session, options, user and connection start fresh in every test.
    Contesto contesto;
    GestoreTest messaggi;

private:
    QTemporaryDir m_dir;
    QString m_cartellaIniziale;
    Messaggi::Gestore* m_precedente = nullptr;
    db::FunzionePausaBlocchi m_pausaBlocchi;
};

// Another user's lock held for a while of the lock wait's own (virtual) time: `fine` runs once
// the wait has reached `millisecondi`; the total waited is kept.
class BloccoPerUnPo {
public:
    BloccoPerUnPo(int millisecondi, std::function<void()> fine) : m_durata(millisecondi), m_fine(std::move(fine))
    {
        m_prima = db::ImpostaPausaBlocchi([this](int ms) {
            attesa += ms;
            if (m_fine && attesa >= m_durata) {
                auto f = std::move(m_fine);
                m_fine = nullptr;
                f();
            }
        });
    }
    ~BloccoPerUnPo() { db::ImpostaPausaBlocchi(m_prima); }
    int attesa = 0;

private:
    int m_durata;
    std::function<void()> m_fine;
    db::FunzionePausaBlocchi m_prima;
};

// Runs a statement that should end the program; true when it did.
#define QVERIFY_TERMINA(istruzione)                                    \
    do {                                                               \
        bool terminato_ = false;                                       \
        try {                                                          \
            istruzione;                                                \
        } catch (const Messaggi::ProgrammaTerminato&) {                \
            terminato_ = true;                                         \
        }                                                              \
        QVERIFY2(terminato_, "the program should have ended: " #istruzione); \
    } while (false)
