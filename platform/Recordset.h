#pragma once
// Rows of a query held in memory with a current position, as the program's windows and
// routines walk them. A recordset opened on one table can also add, change and delete rows;
// each change is written at once with bound values.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {

class Connessione;

class Recordset {
public:
    Recordset() = default;

    // A read-only snapshot of a query.
    static Recordset Apri(Connessione& c, const QString& sql, const QVariantList& valori = {});
    // Rows of `tabella` selected by `sql` (which must read from that table only and include its
    // key); they can be changed. An empty `sql` selects the whole table.
    static Recordset ApriTabella(Connessione& c, const QString& tabella, const QString& sql = QString(),
                                 const QVariantList& valori = {});

    // Reads the query again; the position goes to the first row.
    void Requery();
    // The connection the rows come from (null for a recordset never opened).
    Connessione* ConnessioneDati() const { return m_c; }

    // Position.
    bool Bof() const { return m_righe.isEmpty() || m_pos < 0; }
    bool Eof() const { return m_righe.isEmpty() || m_pos >= m_righe.size(); }
    int RecordCount() const { return m_righe.size(); }
    int AbsolutePosition() const { return m_pos; }
    void SetAbsolutePosition(int pos);
    void MoveFirst() { m_pos = m_righe.isEmpty() ? 0 : 0; }
    void MoveLast() { m_pos = m_righe.isEmpty() ? 0 : int(m_righe.size()) - 1; }
    void MoveNext();
    void MovePrevious();
    // A bookmark stays valid across changes of the current set (not across Requery for
    // snapshots); it is the key of the row for table recordsets.
    QVariant Bookmark() const;
    bool SetBookmark(const QVariant& segnalibro);
    // The bookmark of the row written last by Update.
    QVariant LastModified() const { return m_ultimoModificato; }
    // Reads the current row of a table recordset again from the database, as it is stored now;
    // false (and the row left as it was) when it is no longer there.
    bool RileggiCorrente();

    // Fields.
    int NumeroCampi() const { return m_nomi.size(); }
    QString NomeCampo(int i) const { return m_nomi.value(i); }
    const QStringList& NomiCampi() const { return m_nomi; }
    int IndiceCampo(const QString& nome) const;  // -1 when absent
    QVariant Campo(const QString& nome) const;
    QVariant Campo(int i) const;
    QVariant operator[](const QString& nome) const { return Campo(nome); }
    // The row at an index, for grids that show every row.
    const QVariantList& Riga(int i) const { return m_righe.at(i); }

    // Finding.
    bool TrovaPrimo(const std::function<bool(const Recordset&)>& condizione);
    bool TrovaSuccessivo(const std::function<bool(const Recordset&)>& condizione);
    bool TrovaPrecedente(const std::function<bool(const Recordset&)>& condizione);
    bool TrovaUltimo(const std::function<bool(const Recordset&)>& condizione);
    // Finds the first row whose fields equal the values (texts compared ignoring case).
    bool Cerca(const QStringList& campi, const QVariantList& valori);
    bool NoMatch() const { return m_noMatch; }

    // Changing (table recordsets only). AddNew/Edit start a buffer, Imposta fills it, Update
    // writes it, CancelUpdate drops it. After AddNew+Update the new row is appended and the
    // position stays where it was.
    bool Aggiornabile() const { return !m_tabella.isEmpty(); }
    const QString& Tabella() const { return m_tabella; }
    void AddNew();
    void Edit();
    void Imposta(const QString& nome, const QVariant& valore);
    QVariant ValoreInModifica(const QString& nome) const;
    void Update();
    void CancelUpdate();
    enum class Modifica { Nessuna, Aggiunta, Modifica };
    Modifica EditMode() const { return m_modo; }
    void Delete();  // the position then points at the next row (or EOF)

private:
    void Carica();
    void VerificaCorrente() const;
    void VerificaAggiornabile() const;
    QVariantList ChiaveRiga(int i) const;
    bool RileggiRiga(int i, const QVariantList& chiave);

    Connessione* m_c = nullptr;
    QString m_sql;
    QVariantList m_valori;
    QString m_tabella;
    QStringList m_chiave;  // key columns of the table
    QStringList m_nomi;
    QList<QVariantList> m_righe;
    int m_pos = 0;
    bool m_noMatch = false;
    Modifica m_modo = Modifica::Nessuna;
    QVariantList m_buffer;
    QList<bool> m_impostati;
    QVariant m_ultimoModificato;
};

}  // namespace db
