/*
 * Holds one process-wide pointer to the trace memo, and each function forwards to it; with no memo
 * set, tracing does nothing and both checks return false.
 */
#include "spotwindow.h"

namespace spotwindow {

namespace {

TraceMemo *theMemo = nullptr;

} // namespace

void setTraceMemo(TraceMemo *memo)
{
    theMemo = memo;
}

void traceLine(const QString &line)
{
    if (theMemo)
        theMemo->traceLine(line);
}

bool refreshesTraced()
{
    return theMemo && theMemo->refreshesTraced();
}

bool spotsSentTraced()
{
    return theMemo && theMemo->spotsSentTraced();
}

} // namespace spotwindow
