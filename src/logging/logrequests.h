#pragma once
// What the program asks of the log program: the LOG datagram of a contact and the searches for
// earlier contacts, built from the texts the operator sees. Sending them is the caller's.

#include "stringgrid.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace logrequests {

// A contact as the current-spot panel shows it, texts as typed.
struct Contact {
    QString sig; // class, sig or activation
    QString siteId;
    QString callsign;
    QString frequency; // MHz, in the user's number format
    QString mode;
    QString reportRx;
    QString reportTx;
    QString grid;
    QString name;
    QString comments;
};

// The message for the first required field that is blank ("ID is blank"); empty when none is.
QString blankFieldMessage(const Contact &contact);

// The LOG datagram of the contact, logged at now (UTC). sigInLog is the "Sig in log" choice: the
// log keeps only that programme in its SIG fields, others go to the comment. Builds the contact
// into the kytadif record (ADIFLogLine) and keeps the settings dialog's operator in ADIFOperator.
QString LogDatagram(const Contact &contact, const QString &sigInLog, const QDateTime &now);

// The band word of a frequency typed in MHz, read with the user's number format; empty when the
// text is no number or lies outside every band.
QString bandOf(const QString &frequency);

// The trimmed texts of the given columns in the grid's row; none when it is no data row (the
// title row included), and a search then has nothing to ask for.
QStringList selectedCells(const StringGrid *grid, int row, std::initializer_list<int> cols);

// The searches, as the log program reads them.
QString callSearch(const QString &call);       // contacts with the call
QString siteSearch(const QStringList &fields); // contacts at the site: class, ID, frequency, mode
// One contact: station, date, time, mode and band.
QString qsoSearch(const QStringList &fields);

} // namespace logrequests
