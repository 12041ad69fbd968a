// Radio tuning requests to the contest program.

#include "nuvoraapiclient.h"

// Tuning requests arrive with the sibling link.
void TformNuvora::TuneRadioviaKYTCluster(const QString &, const QString &) {}
