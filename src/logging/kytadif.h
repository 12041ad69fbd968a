#pragma once
// One contact as the fields of an ADIF record, and the record line the log program reads.
//
// Use: ADIF_ClearADIFRecord(), set the fields you have, ADIF_CreateADIFline(), read ADIFLogLine.
// The log program parses the line as it stands, so its items, their order, the tags' case and
// the separating blanks are fixed.

#include <QString>

namespace kytadif {

extern QString ADIFCallsign;
extern QString ADIFGridsquare;
extern QString ADIFDate;
extern QString ADIFTime;
extern QString ADIFMode;
extern QString ADIFband;            // band without its unit: "20", "70c"
extern QString ADIFFrequencyString; // MHz
extern QString ADIFTx;
extern QString ADIFRx;
extern QString ADIFPower;
extern QString ADIFName;
extern QString ADIFComments;
extern QString ADIFstation_callsign;
extern QString ADIFMyGrid;
extern QString ADIFSig;
extern QString ADIFSigInfo;
extern QString ADIFOperator;
// The operator's own award word and reference; they survive a record reset.
extern QString ADIFMysig;
extern QString ADIFMySigInfo;
// Whether the record carries the own-sig items MY_SIG and MY_SIG_INFO; off after every reset, so
// only a caller that asks for them gets them.
extern bool ADIFWriteMySig;
// The record last built.
extern QString ADIFLogLine;

// Start values: every field empty, the own-sig defaults set.
void initialization();

// Empties every field but ADIFMysig and ADIFMySigInfo; ADIFLogLine stays.
void ADIF_ClearADIFRecord();

// Counts the bytes of a value as the line will be written.
using ADIFByteCount = qsizetype (*)(const QString &value);

// Builds ADIFLogLine from the fields; leaves ADIFFrequencyString trimmed and at six decimals.
// A record without any field set is the empty line. Every length counts the bytes of its value
// as the line goes out: by default the log program's datagram, which is coded one byte per
// UTF-16 unit and whose time_on that program reads under 4 whatever it holds; a file passes the
// counter of its own coding, and then time_on counts its bytes too.
void ADIF_CreateADIFline(ADIFByteCount bytesOf = nullptr);

} // namespace kytadif
