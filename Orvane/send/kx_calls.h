// The library calls that program building and sending make, as one table of
// function pointers. The program calls the library's exports; tests put
// recorders in their place (plain functions: a recorder keeps its log where
// the test reads it).
#pragma once

#include "tivrel.h"

namespace orvane {

struct KxCalls {
  ProgramSet* (*CreateProgramEx)(int width, int height, int colorType, int outputFlavour, const kxchar* name,
                                 int regenerate, int virtualPixel) = KX_CreateProgramEx;
  int (*AddProgram)(ProgramSet* set, int programNo, int playTime, int loopCount) = KX_AddProgram;
  int (*SetProgramTime)(ProgramSet* set, int programNo, const ProgramSchedule* schedule) = KX_SetProgramTime;
  int (*AddWaterBorder)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                        const WaterBorderParams* params) = KX_AddWaterBorder;
  int (*AddImageTextArea)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                          int layer) = KX_AddImageTextArea;
  int (*AddImageTextAreaDataFromFile)(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                      const ItemPlayParams* play) = KX_AddImageTextAreaDataFromFile;
  int (*AddImageTextAreaDataFromFileEx)(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                        const ItemPlayParams* play, int tile) = KX_AddImageTextAreaDataFromFileEx;
  int (*AddSimpleBackToImageTextArea)(ProgramSet* set, int programNo, int areaNo, int pattern, int style,
                                      int colorSelection, int speed, int repeat) = KX_AddSimpleBackToImageTextArea;
  int (*AddDigitalClockArea)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                             const DigitalClockParams* params) = KX_AddDigitalClockArea;
  int (*AddClockArea)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                      const ClockAreaParams* params) = KX_AddClockArea;
  int (*AddTimeArea)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                     const TimerAreaParams* params) = KX_AddTimeArea;
  int (*AddTemperatureArea)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                            const SensorAreaParams* params) = KX_AddTemperatureArea;
  int (*AddNeiMaArea)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, const kxchar* text,
                      int fontHeight, int color, const NeiMaParams* params) = KX_AddNeiMaArea;
  int (*AddVoiceArea)(ProgramSet* set, int programNo, int areaNo, const ::VoiceAreaParams* params) = KX_AddVoiceArea;
  int (*AddDynamicArea)(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                        const DynamicAreaParams* params) = KX_AddDynamicArea;
  // Sending and the set's end.
  int (*Send)(const CommTarget* target, ProgramSet* set) = KX_Send;
  int (*MultiSend)(const CommTarget* targets, ProgramSet* const* sets, int* results, int count) = KX_MultiSend;
  int (*MultiSendOne)(const CommTarget* targets, ProgramSet* set, int* results, int count) = KX_MultiSendOne;
  void (*CancelSend)() = KX_CancelSend;
  int (*IsProgramChanged)(ProgramSet* set) = KX_IsProgramChanged;
  int (*DeleteProgram)(ProgramSet* set) = KX_DeleteProgram;
  // Device commands of the main window.
  int (*AdjustTime)(const CommTarget* target) = KX_AdjustTime;
  int (*PowerOnOff)(const CommTarget* target, int value) = KX_PowerOnOff;
  // The send page's controller commands.
  int (*SetLedAllSettingInfo)(const CommTarget* targets, const AllSettingsRecord* record, int* results, int count,
                              int groupMode) = KX_SetLedAllSettingInfo;
  // The USB-disk export's full-colour tables.
  int (*SetFullColorScanLine)(const CommTarget* target, const LedSettingInfo* record) = KX_SetFullColorScanLine;
  int (*SetGamma)(const CommTarget* target, int bits, float gammaRed, float gammaGreen,
                  float gammaBlue) = KX_SetGamma;
  // Program data made ahead of a transfer (the benchmarks keep it apart).
  int (*GenerateProgramData)(ProgramSet* set) = KX_GenerateProgramData;
  // Firmware, FPGA image and font library transfers.
  int (*MultiUpdateCPU)(const CommTarget* targets, const kxchar* path, int* results, int count,
                        int groupMode) = KX_MultiUpdateCPU;
  int (*MultiUpdateFPGA)(const CommTarget* targets, const kxchar* path, int* results, int count,
                         int groupMode) = KX_MultiUpdateFPGA;
  int (*MultiSendFont)(const CommTarget* targets, const kxchar* path, int* results, int count,
                       int groupMode) = KX_MultiSendFont;
};

// The table in force; KxCalls{} (or ResetKx) restores the exports.
KxCalls& Kx();
void ResetKx();

}  // namespace orvane
