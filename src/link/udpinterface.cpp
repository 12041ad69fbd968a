#include "udpinterface.h"

namespace udpinterface {

TFormUDPInterface *FormUDPInterface = nullptr;

TFormUDPInterface::TFormUDPInterface(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
}

// The sibling link is not wired yet: nothing is sent.
void TFormUDPInterface::SendUDPMessage(const QString &, const QString &) {}
void TFormUDPInterface::SendUDPAllMessage(const QString &, const QString &) {}
void TFormUDPInterface::announceAlive() {}

// No call is heard on WSJT until the heard list exists.
bool TFormUDPInterface::FT8CallSpotted(const QString &) const
{
    return true;
}

} // namespace udpinterface
