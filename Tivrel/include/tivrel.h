/*
 * Tivrel: the LED display SDK.
 *
 * Builds a controller's program data from program sets (programs, areas,
 * items) and delivers it to controller cards. Plain C interface (C99).
 *
 * Conventions:
 *  - Every export returns int (0 success, negative library codes, or a status
 *    code a controller sent back; KX_GetError gives the text) unless it
 *    returns a handle.
 *  - A program set is an opaque ProgramSet*. A handle the library did not
 *    create, or already freed, is refused like a null one (-1).
 *  - Records are passed by pointer and only read for the length of a call.
 *  - Wide strings are zero-terminated UTF-16 (kxchar).
 */
#ifndef TIVREL_H
#define TIVREL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define KX_EXTERN_C extern "C"
#else
#define KX_EXTERN_C
#endif

#if defined(_WIN32)
#define KX_API KX_EXTERN_C __declspec(dllexport)
#else
#define KX_API KX_EXTERN_C __attribute__((visibility("default")))
#endif

#if defined(_WIN32) && !defined(__cplusplus)
#include <wchar.h>
typedef wchar_t kxchar;
#elif defined(__cplusplus)
typedef char16_t kxchar;
#else
typedef uint_least16_t kxchar;
#endif

/* ------------------------------------------------------------------------ */
/* Result codes without a controller behind them                            */
/* ------------------------------------------------------------------------ */

/* Area kinds and item files whose renderer this build does not carry give
 * one of these codes from KX_GenerateProgramData (texts by KX_GetError). */
#define KX_ERR_NO_RENDERER_DIGITAL_CLOCK (-62)
#define KX_ERR_NO_RENDERER_DIAL_CLOCK (-63)
#define KX_ERR_NO_RENDERER_TIMER (-64)
#define KX_ERR_NO_RENDERER_WATER_BORDER (-65)
#define KX_ERR_NO_RENDERER_SENSOR (-66)
#define KX_ERR_NO_RENDERER_DYNAMIC (-67)
#define KX_ERR_NO_RENDERER_VOICE (-68)
#define KX_ERR_NO_RENDERER_NEIMA (-69)
#define KX_ERR_NO_RENDERER_TEXT (-70)
#define KX_ERR_NO_RENDERER_PAK (-71)
#define KX_ERR_NO_RENDERER_IMAGE (-72)
#define KX_ERR_NO_RENDERER_GIF (-73)
#define KX_ERR_NO_RENDERER_VIDEO (-74)
#define KX_ERR_NO_RENDERER_EFFECT (-75)
/* A count, size or coordinate that the program data holds in one or two
 * bytes does not fit (programs, areas, loop count, pages, width, height,
 * play time, area rectangles). */
#define KX_ERR_OUT_OF_RANGE (-76)
/* A record or string that the call needs was not given (null). */
#define KX_ERR_INVALID_ARGUMENT (-77)
/* Links this build does not carry yet: a command for a UDP-broadcast, serial
 * or USB-disk target gives one of these codes. */
#define KX_ERR_NO_LINK_UDP (-78)
#define KX_ERR_NO_LINK_SERIAL (-79)
#define KX_ERR_NO_LINK_USB_DISK (-80)

/* ------------------------------------------------------------------------ */
/* Notify targets (in place of windows that receive posted messages)        */
/* ------------------------------------------------------------------------ */

/* A notify target receives the messages that the library posts (progress and
 * results of sends, set in a link record's window field). Messages are
 * delivered on the thread that registered the target, whenever that thread
 * waits inside a library call or calls Tivrel_DispatchMessages. */
typedef uintptr_t KX_NOTIFY;
typedef void (*KX_NotifyProc)(void* context, unsigned int message, uintptr_t wParam, intptr_t lParam);

KX_API KX_NOTIFY Tivrel_RegisterNotifyTarget(KX_NotifyProc proc, void* context);
KX_API int Tivrel_UnregisterNotifyTarget(KX_NOTIFY target);
/* Dispatches the messages queued for the calling thread; returns how many. */
KX_API int Tivrel_DispatchMessages(void);
/* Waits ms milliseconds while dispatching the calling thread's messages. */
KX_API int Tivrel_PumpMessagesFor(int ms);

/* ------------------------------------------------------------------------ */
/* Program sets                                                             */
/* ------------------------------------------------------------------------ */

typedef struct ProgramSet ProgramSet;

/* ProgramState, the value of KX_IsProgramChanged. */
#define PROGRAM_GENERATED 0
#define PROGRAM_CHANGED 1
#define PROGRAM_GENERATING 2

/* AreaKind */
#define AREA_IMAGE_TEXT 1
#define AREA_DIGITAL_CLOCK 2
#define AREA_CLOCK 3
#define AREA_TIMER 4
#define AREA_WATER_BORDER 5
#define AREA_SENSOR 6
#define AREA_DYNAMIC 7
#define AREA_VOICE 8
#define AREA_NEIMA 9

/* ItemKind of a content file */
#define ITEM_PAK 0
#define ITEM_RTF 1
#define ITEM_TXT 2
#define ITEM_IMAGE 3
#define ITEM_GIF 4
#define ITEM_VIDEO 5

/* An area's rectangle in screen pixels. */
typedef struct AreaRect {
  int x;
  int y;
  int width;
  int height;
} AreaRect;

/* A program's schedule: fourteen ints, copied whole by KX_SetProgramTime. */
typedef struct ProgramSchedule {
  int scheduleFlags; /* bit 0 date range, bit 1 time of day, bit 2 weekdays */
  int weekdays;      /* weekday mask (seven bits) */
  int startYear;
  int startMonth;
  int startDay;
  int startHour;
  int startMinute;
  int startSecond;
  int endYear;
  int endMonth;
  int endDay;
  int endHour;
  int endMinute;
  int endSecond;
} ProgramSchedule;

/* How an item enters and stays. */
typedef struct ItemPlayParams {
  int entryEffect; /* display effect code */
  int exitEffect;  /* kept, not written into the program data */
  int speed;
  int delayTime; /* stay time */
} ItemPlayParams;

/* Digital clock area (kind 2). */
typedef struct DigitalClockParams {
  kxchar ShowStr[128];
  kxchar ShowStrFont_FontName[32];
  int ShowStrFont_FontSize;
  int ShowStrFont_FontColor;
  int ShowStrFont_FontBold;
  int ShowStrFont_FontItalic;
  int ShowStrFont_FontUnderLine;
  int TimeLagType; /* 1 ahead of the controller's clock, 0 behind */
  int HourNum;
  int MiniteNum;
  int DateFormat;
  int DateColor;
  int WeekFormat;
  int WeekColor;
  int TimeFormat;
  int TimeColor;
  int IsShowYear;
  int IsShowWeek;
  int IsShowMonth;
  int IsShowDay;
  int IsShowHour;
  int IsShowMinite;
  int IsShowSecond;
  int IsMutleLineShow;
} DigitalClockParams;

/* Dial clock area (kind 3). */
typedef struct ClockAreaParams {
  kxchar ShowStr[64];
  kxchar ShowStrFont_FontName[32];
  int ShowStrFont_FontSize;
  int ShowStrFont_FontColor;
  int ShowStrFont_FontBold;
  int ShowStrFont_FontItalic;
  int ShowStrFont_FontUnderLine;
  int TimeLagType;
  int HourNum;
  int MiniteNum;
  int ClockType;
  int HourMarkColor;
  int HourMarkType;
  int HourMarkWidth;
  int MiniteMarkColor;
  int MiniteMarkType;
  int MiniteMarkWidth;
  int HourPointerColor;
  int MinitePointerColor;
  int SecondPointerColor;
  int HourPointerWidth;
  int MinutePointerWidth;
  int SecondPointerWidth;
  int IsShowDate;
  int DateFormat;
  kxchar DateFont_FontName[32];
  int DateFont_FontSize;
  int DateFont_FontColor;
  int DateFont_FontBold;
  int DateFont_FontItalic;
  int DateFont_FontUnderLine;
  int IsShowWeek;
  int WeekFormat;
  kxchar WeekFont_FontName[32];
  int WeekFont_FontSize;
  int WeekFont_FontColor;
  int WeekFont_FontBold;
  int WeekFont_FontItalic;
  int WeekFont_FontUnderLine;
} ClockAreaParams;

/* Timer area (kind 4). */
typedef struct TimerAreaParams {
  int ShowType;
  int nYear;
  int nMonth;
  int nDay;
  int nHour;
  int nMinute;
  int nSecond;
  int IsShowDay;
  int IsShowHour;
  int IsShowMinute;
  int IsShowSecond;
  int IsMutleLineShow;
  kxchar ShowStr[128];
  int TimeStrColor;
  kxchar ShowStrFont_FontName[32];
  int ShowStrFont_FontSize;
  int ShowStrFont_FontColor;
  int ShowStrFont_FontBold;
  int ShowStrFont_FontItalic;
  int ShowStrFont_FontUnderLine;
} TimerAreaParams;

/* Water border (kind 5). */
typedef struct WaterBorderParams {
  int source;      /* 1: the bitmap file filePath; else a built-in pattern */
  int BorderType;  /* 0 single-colour, 1 two-colour, 2 full-colour */
  int BorderValue; /* pattern index within its group */
  int BorderColor;
  int BorderStyle;
  int speed;
  kxchar filePath[260];
} WaterBorderParams;

/* Temperature, humidity or noise area (kind 6). */
typedef struct SensorAreaParams {
  int nType; /* 0 temperature, 1 humidity, 2 noise */
  int PrecisionLevel;
  int TemperatureType;
  int WarningType;
  int WarningValue;
  float AlterValue;
  kxchar ShowFont_FontName[32];
  int ShowFont_FontSize;
  int ShowFont_FontColor;
  int ShowFont_FontBold;
  int ShowFont_FontItalic;
  int ShowFont_FontUnderLine;
  int WarningColor;
  int UnitColor;
  int IsShowStr;
  kxchar ShowStr[128];
  int ShowStrColor;
  int IsMutleLineShow;
} SensorAreaParams;

/* Dynamic area (kind 7). */
typedef struct DynamicAreaParams {
  kxchar FontProp_FontName[32];
  int FontProp_FontSize;
  int FontProp_FontColor;
  int FontProp_FontBold;
  int FontProp_FontItalic;
  int FontProp_FontUnderLine;
  int Id;
  int nAlign; /* 0 left, 1 centre, 2 right */
} DynamicAreaParams;

/* Voice area (kind 8). The library keeps its own copy of the text. */
typedef struct VoiceAreaParams {
  const kxchar* VoiceStr;
  int DelayTime;
  int PlayCount;
} VoiceAreaParams;

/* Internal-code text area (kind 9). */
typedef struct NeiMaParams {
  int InStyle;
  int OutStyle;
  int PlaySpeed;
  int DelayTime;
} NeiMaParams;

/* Creates an empty program set. name: letters, digits, '_' and '-' only, at
 * most 39 characters; it names the program-data file "<name>.kxtmp" in the
 * library's private folder, which stays after KX_DeleteProgram so that a
 * later set of the same name with regenerate 0 reuses it. Any other name
 * gives no handle (NULL). A NULL name gives the set a new GUID name (36
 * characters), always regenerates, and its file is deleted with the set.
 * virtualPixel: draw at half size, each pixel a 2 x 2 block (colour type 1). */
KX_API ProgramSet* KX_CreateProgramEx(int width, int height, int colorType, int outputFlavour, const kxchar* name,
                                      int regenerate, int virtualPixel);
KX_API ProgramSet* KX_CreateProgram(int width, int height, int colorType, int outputFlavour, const kxchar* name,
                                    int regenerate);

KX_API int KX_AddProgram(ProgramSet* set, int programNo, int playTime, int loopCount);
KX_API int KX_SetProgramTime(ProgramSet* set, int programNo, const ProgramSchedule* schedule);

KX_API int KX_AddImageTextArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, int layer);
KX_API int KX_AddDigitalClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                  const DigitalClockParams* params);
KX_API int KX_AddClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                           const ClockAreaParams* params);
KX_API int KX_AddTimeArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                          const TimerAreaParams* params);
KX_API int KX_AddWaterBorder(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                             const WaterBorderParams* params);
KX_API int KX_AddTemperatureArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                 const SensorAreaParams* params);
KX_API int KX_AddDynamicArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                             const DynamicAreaParams* params);
KX_API int KX_AddVoiceArea(ProgramSet* set, int programNo, int areaNo, const VoiceAreaParams* params);
KX_API int KX_AddNeiMaArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, const kxchar* text,
                           int fontHeight, int color, const NeiMaParams* params);

KX_API int KX_AddImageTextAreaDataFromFileEx(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                             const ItemPlayParams* playParams, int tile);
KX_API int KX_AddImageTextAreaDataFromFile(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                           const ItemPlayParams* playParams);
KX_API int KX_AddSimpleBackToImageTextArea(ProgramSet* set, int programNo, int areaNo, int pattern, int style,
                                           int colorSelection, int speed, int repeat);

/* PROGRAM_GENERATED, PROGRAM_CHANGED or PROGRAM_GENERATING; 1 for a refused handle. */
KX_API int KX_IsProgramChanged(ProgramSet* set);
/* Renders the set into its program data (the "<name>.kxtmp" file, mapped). */
KX_API int KX_GenerateProgramData(ProgramSet* set);
/* Frees the set; returns 1 (-1 for a refused handle). */
KX_API int KX_DeleteProgram(ProgramSet* set);

/* ------------------------------------------------------------------------ */
/* Controller links                                                         */
/* ------------------------------------------------------------------------ */

/* LinkType */
#define LINK_TCP 0
#define LINK_UDP 1 /* UDP broadcast */
#define LINK_SERIAL 2
#define LINK_USB_DISK 3
#define LINK_NONE 4 /* every command succeeds at once, nothing is sent */

/* UsbFamily: which folder and file names the USB-disk link writes */
#define USB_FAMILY_RM 0 /* the KX-R and KX-M families */
#define USB_FAMILY_N 1
#define USB_FAMILY_P 2 /* any other value is treated as 2 */

/* The link record of every device and send export. */
typedef struct CommTarget {
  int linkType;
  kxchar ipAddress[16]; /* dotted IPv4 text (TCP) */
  int serialPort;       /* port number (serial) */
  int baudRate;         /* serial */
  kxchar usbRoot[260];  /* root folder of the USB disk */
  int cardAddress;      /* its low byte goes into every packet header */
  KX_NOTIFY notifyWindow; /* receives progress and result messages; 0 for none */
  unsigned int resultMessage;
  unsigned int progressMessage;
  unsigned int messageParam; /* wParam of both messages */
  int usbFamily;
} CommTarget;

/* Stops every transfer that is running when it is called: each ends with -38
 * after the reply of the block it is sending. Commands that start later run
 * normally. Safe from any thread and from a notify callback that runs while a
 * library call waits. */
KX_API void KX_CancelSend(void);

/* ------------------------------------------------------------------------ */
/* Result texts                                                             */
/* ------------------------------------------------------------------------ */

/* Writes the text of code into buffer (bufferChars wide characters, always
 * terminated). 0 for a code with a text of its own, else the number of
 * characters of the "undefined" text written. */
KX_API int KX_GetError(int code, int bufferChars, kxchar* buffer);

#endif /* TIVREL_H */
