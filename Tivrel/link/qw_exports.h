// The pieces of the simplified (QW_) exports that their tests reach: the
// widening of the short link record, the effect numbers, and the record of
// the network command.
#pragma once

#include "tivrel.h"

namespace tivrel {

// A CommTarget from a SimpleCommTarget: all zero (no notify target), then the
// link type, IP text (at most 15 characters), serial port, the baud rate of
// the baud code, card address, USB family and USB root (at most 259
// characters); both texts always terminated.
void WidenCommTarget(CommTarget& out, const SimpleCommTarget& in);

// The baud rate of a baud code: 0 9600, 1 57600, 2 115200, else the value.
int BaudRateOfCode(int baudCode);

// The display-effect code of a QW effect number (0..QW_EFFECT_COUNT-1), or -1.
int QwEffectCode(int qwEffect);

// The record of QW_SetLedCommunicationParameter for a target of linkType:
// the sections of params->mode, "any controller" as the current addresses,
// the new ones and the serial values from params. 0, or
// KX_ERR_BROADCAST_ADDRESS when addresses would go out by UDP broadcast.
int BuildQwNetworkRecord(int linkType, const QwNetParams& params, LedSettingInfo& record);

// The serial rate the network command gets for QwNetParams::baudRate.
int QwSerialBaud(int baudRate);

}  // namespace tivrel
