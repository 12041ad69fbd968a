#pragma once
// The UDP window: the link's client, listener and traffic memo.

#include <QWidget>

#include "ui_udpinterface.h"

namespace udpinterface {

class TFormUDPInterface : public QWidget, public Ui::TFormUDPInterface {
    Q_OBJECT
public:
    explicit TFormUDPInterface(QWidget *parent = nullptr);

    void SendUDPMessage(const QString &portstring, const QString &MessageText);
    void SendUDPAllMessage(const QString &portstring, const QString &MessageText);
    void announceAlive();

    // True when the call is NOT in the list of calls heard on WSJT.
    bool FT8CallSpotted(const QString &call) const;
};

extern TFormUDPInterface *FormUDPInterface;

} // namespace udpinterface
