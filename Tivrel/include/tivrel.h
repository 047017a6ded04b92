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
/* Result codes                                                             */
/* ------------------------------------------------------------------------ */

/* What every int-returning export answers: KX_OK, a negative library code,
 * or a status a controller sent back. KX_GetError gives each code's text. */
enum KX_Result {
  KX_OK = 0,
  KX_ERR_INVALID_HANDLE = -1,      /* NULL, freed or foreign ProgramSet handle */
  KX_ERR_PROGRAM_EXISTS = -2,      /* the set already has a program of that number */
  KX_ERR_NO_PROGRAM = -3,          /* no program of that number */
  KX_ERR_NO_AREA = -4,             /* no (picture-and-text) area of that number */
  KX_ERR_SOCKET = -5,              /* a socket cannot be made */
  KX_ERR_BAD_REPLY = -6,           /* a reply too short or with a wrong magic word */
  KX_ERR_FILE_TYPE = -7,           /* a file type (by extension) the call does not take */
  KX_ERR_ADDRESS_FORMAT = -8,      /* an IP, gateway, mask or MAC text in the wrong shape */
  KX_ERR_BAUD_RATE = -9,           /* a baud rate the serial link does not support */
  KX_ERR_FILE_NOT_FOUND = -10,     /* no file at the path given */
  KX_ERR_AREAS_OVERLAP = -11,      /* the area overlaps another one on its layer */
  KX_ERR_OPEN_FILE = -12,          /* a file cannot be opened, read or created */
  KX_ERR_NOT_FRAME_FILE = -13,     /* a ".pak" item that is not a frame file of its area's size */
  KX_ERR_AREA_EXISTS = -14,        /* the program already has an area of that number */
  KX_ERR_LINK_TYPE = -15,          /* a link type outside LINK_TCP..LINK_NONE */
  KX_ERR_DRAWING = -16,            /* drawing failed (a picture that cannot be read, no Qt) */
  KX_ERR_CREATE_FOLDER = -17,      /* a folder cannot be created */
  KX_ERR_SERIAL_OPEN = -30,        /* the serial port cannot be opened */
  KX_ERR_SERIAL_TIMEOUTS = -31,    /* the serial port's time-outs cannot be set */
  KX_ERR_SERIAL_BUFFERS = -32,     /* the serial port's buffers cannot be set */
  KX_ERR_SERIAL_SEND = -33,        /* writing to the serial port failed */
  KX_ERR_SERIAL_RECEIVE = -34,     /* reading from the serial port failed */
  KX_ERR_SERIAL_SETTINGS = -35,    /* the serial port's mode cannot be set */
  KX_ERR_SERIAL_TIMEOUT = -36,     /* no serial reply in time */
  KX_ERR_NO_GROUP_SEND = -37,      /* a link type that a multi-target export refuses */
  KX_ERR_CANCELLED = -38,          /* KX_CancelSend stopped the transfer */
  KX_ERR_VIDEO = -39,              /* a video that cannot be opened or has no decodable frame */
  KX_ERR_NO_FPGA_FILE = -40,       /* an FPGA image for a USB-disk family without an FPGA file */
  KX_ERR_OUT_OF_RANGE = -76,       /* a count, size or coordinate too large for the program data; out of memory */
  KX_ERR_INVALID_ARGUMENT = -77,   /* a record or string the call needs is NULL, or a value it does not define */
  KX_ERR_SEVERAL_CONTROLLERS = -81, /* AlterMac: more than one controller answered; nothing changed */
  KX_ERR_FILE_TOO_LARGE = -82,     /* a file larger than the command takes (an FPGA image) */
  KX_ERR_NO_WORKER = -83,          /* a multi-target export could not start a target's worker */
  KX_ERR_TEXT_TOO_LONG = -84,      /* a text longer than its field (Wi-Fi names and passwords) */
  KX_ERR_BROADCAST_ADDRESS = -85,  /* new addresses for every controller by UDP broadcast; nothing sent */
  KX_ERR_INTERNAL = -86,           /* an unexpected failure inside the library; nothing was kept */
  KX_ERR_CONNECT = -100,           /* the TCP connection failed */
  KX_ERR_NET_SEND = -101,          /* sending on the network failed */
  KX_ERR_NET_RECEIVE = -102,       /* no network reply */
  KX_ERR_BIND = -103,              /* the UDP socket cannot be bound to a local address */
  KX_ERR_NO_ADAPTER = -104,        /* no local IPv4 address */
  KX_ERR_NO_CONTROLLER = -250,     /* AlterMac: no controller answered */
  KX_STATUS_LOGO_SIZE = 0xC140,    /* controller: the logo does not fit the screen size */
  KX_STATUS_OVERLOAD = 0xC1BA,     /* controller: beyond the card's load capacity */
  KX_STATUS_FIRMWARE_MODEL = 0xD5B0, /* controller: firmware for another model */
  KX_STATUS_FIRMWARE_INVALID = 0xD5B4, /* controller: not a valid firmware image */
  KX_STATUS_BUSY = 0xDAA3,         /* controller: busy */
  KX_STATUS_DATA_TOO_LARGE = 0xDAB5, /* controller: program data larger than it takes */
  KX_STATUS_SCREEN_MISMATCH = 0xDAB8 /* controller: colour or size differ from its screen parameters */
};

/* ------------------------------------------------------------------------ */
/* Threads and ownership                                                    */
/* ------------------------------------------------------------------------ */

/* Every export may be called from any thread. Calls on different program
 * sets, device commands and sends run at once. Calls on one set are
 * serialised by the library: a call that builds or changes a set waits while
 * another thread generates it, and KX_GenerateProgramData on a set that
 * another thread is generating waits for that generation and returns its
 * result. A set's program data stays valid until the set is generated again
 * or freed, so a set that is being sent must not be generated again or freed
 * until the send has ended. KX_DeleteProgram must be the last call on a set:
 * it waits for a generation that runs, but no other thread may use the
 * handle after it is freed. No C++ exception leaves the
 * library: running out of memory gives KX_ERR_OUT_OF_RANGE, any other
 * unexpected failure KX_ERR_INTERNAL.
 *
 * Ownership: the library owns everything it returns a handle to (ProgramSet,
 * LedSettingList, KX_NOTIFY) until the matching delete or unregister call;
 * everything the caller passes stays the caller's, and is only read for the
 * length of the call (the library keeps copies of what it needs). */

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

/* Adds program programNo (play time in seconds, loop count). KX_ERR_INVALID_HANDLE, KX_ERR_PROGRAM_EXISTS. */
KX_API int KX_AddProgram(ProgramSet* set, int programNo, int playTime, int loopCount);
/* Copies the schedule (NULL: none). KX_ERR_INVALID_HANDLE, KX_ERR_NO_PROGRAM. */
KX_API int KX_SetProgramTime(ProgramSet* set, int programNo, const ProgramSchedule* schedule);

/* Adds an empty picture-and-text area on a layer. KX_ERR_INVALID_HANDLE, KX_ERR_NO_PROGRAM,
 * KX_ERR_INVALID_ARGUMENT (no rect), KX_ERR_AREA_EXISTS, KX_ERR_AREAS_OVERLAP (same layer). */
KX_API int KX_AddImageTextArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, int layer);
/* The area adders below copy *params; each answers KX_ERR_INVALID_HANDLE, KX_ERR_NO_PROGRAM,
 * KX_ERR_INVALID_ARGUMENT (no rect or params), KX_ERR_AREA_EXISTS and, except for water borders,
 * KX_ERR_AREAS_OVERLAP (with a layer-1 area). */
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
/* Copies the text; voice areas may share a number. KX_ERR_INVALID_HANDLE, KX_ERR_NO_PROGRAM, KX_ERR_INVALID_ARGUMENT. */
KX_API int KX_AddVoiceArea(ProgramSet* set, int programNo, int areaNo, const VoiceAreaParams* params);
/* text in the OEM code page, drawn by the controller. Codes as KX_AddDigitalClockArea. */
KX_API int KX_AddNeiMaArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, const kxchar* text,
                           int fontHeight, int color, const NeiMaParams* params);

/* Adds a file item (the type by extension) to a picture-and-text area; tile
 * repeats a GIF unscaled. A ".txt" file is read now: UTF-16LE after the mark
 * FF FE, UTF-16BE after FE FF, UTF-8 after EF BB BF, else the ANSI code page.
 * Other files are read when the set is generated. Rich text (".rtf") keeps
 * its own formats: text whose colour is "automatic", as most word processors
 * save it, is drawn in black, which is dark on an LED screen, so give the
 * text a colour. KX_ERR_INVALID_HANDLE, KX_ERR_NO_PROGRAM, KX_ERR_NO_AREA,
 * KX_ERR_FILE_NOT_FOUND, KX_ERR_FILE_TYPE, KX_ERR_OPEN_FILE (".txt"). At
 * generation: KX_ERR_OPEN_FILE, KX_ERR_NOT_FRAME_FILE, KX_ERR_DRAWING (a
 * picture that cannot be read), KX_ERR_VIDEO. */
KX_API int KX_AddImageTextAreaDataFromFileEx(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                             const ItemPlayParams* playParams, int tile);
KX_API int KX_AddImageTextAreaDataFromFile(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                           const ItemPlayParams* playParams);
/* Adds a simple-background item. KX_ERR_INVALID_HANDLE, KX_ERR_NO_PROGRAM, KX_ERR_NO_AREA, KX_ERR_INVALID_ARGUMENT. */
KX_API int KX_AddSimpleBackToImageTextArea(ProgramSet* set, int programNo, int areaNo, int pattern, int style,
                                           int colorSelection, int speed, int repeat);

/* PROGRAM_GENERATED, PROGRAM_CHANGED or PROGRAM_GENERATING; 1 for a refused handle. */
KX_API int KX_IsProgramChanged(ProgramSet* set);
/* Renders the set into its program data (the "<name>.kxtmp" file, mapped).
 * KX_ERR_INVALID_HANDLE, KX_ERR_OUT_OF_RANGE, or the first item's or area's
 * code (see KX_AddImageTextAreaDataFromFileEx). */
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
 * after the reply of the block it is sending. A program send or multi-target
 * export that is running stops as a whole: each of its targets that has not
 * finished ends with -38, after its block, before its transfer (a target
 * generating its program data, or one waiting for its turn on the serial
 * port) or before it starts. Commands that start later run normally. Safe
 * from any thread and from a notify callback that runs while a library call
 * waits. */
KX_API void KX_CancelSend(void);

/* ------------------------------------------------------------------------ */
/* Controller settings and the controller search                            */
/* ------------------------------------------------------------------------ */

/* One controller's identity and settings. Texts are zero-terminated. */
typedef struct LedSettingInfo {
  int sectionMask; /* which sections an export reads or writes */
  kxchar name[16]; /* the controller's name/model text as it reports it */
  int baudRate;
  int cardAddress;
  int serialExtra;
  int width;
  int height;
  int colorType;
  int oePolarity;
  int dataPolarity;
  int moduleWidth;
  int moduleHeight;
  int routeValue;
  int hanXuCode;
  int hanXuFlag;
  int redGreenExchange;
  int scanType;
  int dataHeight;
  kxchar ipAddress[16]; /* dotted decimal */
  kxchar subnetMask[16];
  kxchar gateway[16];
  kxchar macAddress[18]; /* "%02X-%02X-%02X-%02X-%02X-%02X" */
  int netValue1;
  int netValue2;
  kxchar secondAddress[16];
  int secondValue;
  int secondByte1;
  int secondByte2;
  int secondByte3;
  kxchar newIpAddress[16];
  kxchar newSubnetMask[16];
  kxchar newGateway[16];
  kxchar newMacAddress[18];
  int brightness;
  int timeYear;
  int timeMonth;
  int timeDay;
  int timeHour;
  int timeMinute;
  int timeSecond;
  int lockFlag;
  int lockYear;
  int lockMonth;
  int lockDay;
  int lockHour;
  int lockMinute;
  int lockSecond;
  int language;
  unsigned char customScanTable[256];
  int logoAtStart;
  int logoWhenNoProgram;
  int rgbOrder;
  int fullColorParam1;
  int fullColorParam2;
  int fullColorParam3;
  int clockRate;
  int refreshRate;
  int grayLevel;
  int grayMode;
  int hsBlanking;
  int oeBlanking;
  int columnSkip;
  const unsigned char* routeTable; /* the caller's 4096-byte route table */
  kxchar wifiSsid[32];
  kxchar wifiPassword[32];
  kxchar apSsid[16];
  kxchar apPassword[16];
  int fullColorParam4;
} LedSettingInfo;

/* A list of found controllers, filled by KX_SearchLedToList. It may be read
 * from a notify callback while a search appends to it: the count grows only
 * by whole records. */
typedef struct LedSettingList LedSettingList;

KX_API LedSettingList* KX_CreateLedSettingList(void);
/* Frees the list; 0, or -1 for a list the library did not create. */
KX_API int KX_DeleteLedSettingList(LedSettingList* list);
/* The number of records; -1 for a list the library did not create. */
KX_API int KX_GetLedSettingListCount(LedSettingList* list);
/* Copies record index into *record: 0, or -1 for a bad list, index or record. */
KX_API int KX_GetLedSettingListItem(LedSettingList* list, int index, LedSettingInfo* record);

/* Finds the controllers on the local network: broadcasts the search request
 * from every local IPv4 address in turn and appends one record per
 * controller that answers, unless the list already holds a record with the
 * same MAC text. Dispatches the calling thread's messages while it runs.
 * Returns 0 (also when nothing answers); -1 for a list the library did not
 * create. One search appends at most KX_SEARCH_MAX_RECORDS records. C++
 * callers also have a form that appends to a standard list (tivrel_cxx.h). */
#define KX_SEARCH_MAX_RECORDS 256
KX_API int KX_SearchLedToList(LedSettingList* list);

/* The same search into the caller's array of capacity records: *count is the
 * number of records written (found controllers beyond the capacity are left
 * out). Returns 0; KX_ERR_INVALID_ARGUMENT (nothing sent) without count, or
 * without records for a capacity above 0. */
KX_API int KX_SearchLed(LedSettingInfo* records, int capacity, int* count);

/* ------------------------------------------------------------------------ */
/* Controller settings, device commands and sending                         */
/* ------------------------------------------------------------------------ */

/* SettingSection: sectionMask of KX_SetLedSettingInfo and of an
 * AllSettingsRecord. Bits without a section of the record are not sent. */
#define SECTION_BASIC 0x1
#define SECTION_OEDA 0x2
#define SECTION_SCAN 0x4
#define SECTION_CUSTOM_SCAN 0x8
#define SECTION_TIME 0x10
#define SECTION_POWER 0x20       /* AllSettingsRecord only */
#define SECTION_TIMED_POWER 0x40 /* AllSettingsRecord only */
#define SECTION_BRIGHTNESS 0x80
#define SECTION_LOCK 0x100
#define SECTION_LANGUAGE 0x200
#define SECTION_TEST 0x400 /* AllSettingsRecord only */
#define SECTION_LOGO 0x800
#define SECTION_FULL_COLOR 0x1000000
#define SECTION_ADVANCED 0x2000000

/* QuerySection: sectionMask of KX_GetLedSettingInfo (QUERY_NAME is always
 * asked). Ask for the Wi-Fi sections only from controllers whose name holds
 * a "W". */
#define QUERY_NAME 0x2
#define QUERY_SERIAL 0x4
#define QUERY_BASIC 0x8
#define QUERY_OEDA 0x10
#define QUERY_SCAN 0x20
#define QUERY_NETWORK 0x80
#define QUERY_NET_VALUES 0x100
#define QUERY_SECOND_ADDRESS 0x200
#define QUERY_WIFI_ROUTER 0x1000
#define QUERY_WIFI_AP 0x2000
#define QUERY_FULL_COLOR 0x1000000
#define QUERY_ADVANCED 0x2000000

/* NetworkSection: sectionMask of KX_SetLedCommunicationInfo. */
#define NET_ADDRESSES 0x1
#define NET_VALUES 0x2
#define NET_SECOND_ADDRESS 0x4
#define NET_SERIAL 0x8
#define NET_WIFI_ROUTER 0x20
#define NET_WIFI_AP 0x40

/* Timed power on and off: period i (0..2) runs from startHour[i]:startMinute[i]
 * to endHour[i]:endMinute[i] when enabled[i] is not 0. */
typedef struct PowerSchedule {
  int enabled[3];
  int startHour[3];
  int startMinute[3];
  int endHour[3];
  int endMinute[3];
} PowerSchedule;

/* Timed brightness: the periods of PowerSchedule, each with its level. */
typedef struct BrightnessSchedule {
  int enabled[3];
  int startHour[3];
  int startMinute[3];
  int endHour[3];
  int endMinute[3];
  int level[3];
} BrightnessSchedule;

typedef struct ScanLineParams {
  int routeValue;
  int hanXuCode;
  int redGreenExchange;
  int scanType;
  int dataHeight;
} ScanLineParams;

/* Everything a settings page sends at once (KX_SetLedAllSettingInfo). The
 * fields from name to newMacAddress are those of LedSettingInfo; of them only
 * name .. dataHeight are read. */
typedef struct AllSettingsRecord {
  int sectionMask; /* SettingSection */
  kxchar name[16];
  int baudRate;
  int cardAddress;
  int serialExtra;
  int width;
  int height;
  int colorType;
  int oePolarity;
  int dataPolarity;
  int moduleWidth;
  int moduleHeight;
  int routeValue;
  int hanXuCode;
  int hanXuFlag;
  int redGreenExchange;
  int scanType;
  int dataHeight;
  kxchar ipAddress[16];
  kxchar subnetMask[16];
  kxchar gateway[16];
  kxchar macAddress[18];
  int netValue1;
  int netValue2;
  kxchar secondAddress[16];
  int secondValue;
  int secondByte1;
  int secondByte2;
  int secondByte3;
  kxchar newIpAddress[16];
  kxchar newSubnetMask[16];
  kxchar newGateway[16];
  kxchar newMacAddress[18];
  int brightnessMode; /* 0 the fixed level, else brightnessSchedule */
  int brightness;
  int powerState;
  int testMode;
  int timeYear; /* 0: the PC's local time */
  int timeMonth;
  int timeDay;
  int timeHour;
  int timeMinute;
  int timeSecond;
  int lockFlag;
  int lockYear;
  int lockMonth;
  int lockDay;
  int lockHour;
  int lockMinute;
  int lockSecond;
  int language;
  unsigned char customScanTable[256];
  PowerSchedule powerSchedule;
  BrightnessSchedule brightnessSchedule;
  int logoAtStart;
  int logoWhenNoProgram;
  int rgbOrder;
  int fullColorParam1;
  int fullColorParam2;
  int fullColorParam3;
  int clockRate;
  int refreshRate;
  int grayLevel;
  int grayMode;
  int hsBlanking;
  int oeBlanking;
  int reserved1; /* not read */
  int reserved2; /* not read */
  int fullColorParam4;
} AllSettingsRecord;

/* Settings (the sections of record->sectionMask), query and network
 * commands. KX_GetLedSettingInfo also sets QUERY_NAME in the record's mask and
 * writes only the fields of the sections the controller answered.
 * KX_SetLedCommunicationInfo: an address part outside 0..255 or a MAC part
 * outside 00..FF gives -8, a baud rate other than 9600, 19200, 28800, 38400,
 * 57600 or 115200 -9, a Wi-Fi text longer than its field (31 or 15 bytes in
 * the OEM code page) KX_ERR_TEXT_TOO_LONG; nothing is sent then. */
KX_API int KX_SetLedSettingInfo(const CommTarget* target, const LedSettingInfo* record);
KX_API int KX_GetLedSettingInfo(const CommTarget* target, LedSettingInfo* record);
KX_API int KX_SetLedCommunicationInfo(const CommTarget* target, const LedSettingInfo* record);

/* One settings section each. Values outside their range are clamped or
 * replaced as noted; none is refused. */
KX_API int KX_SetLedBasicInfo(const CommTarget* target, int colorType, int width, int height); /* colour 1..3 else 1 */
KX_API int KX_SetLedOEDA(const CommTarget* target, int oe, int da);                           /* 0..1 else 1 */
KX_API int KX_SetLedScanLine(const CommTarget* target, const ScanLineParams* params);
KX_API int KX_SetLedCustomScanLine(const CommTarget* target, const unsigned char* table /* 256 bytes */);
KX_API int KX_AdjustTime(const CommTarget* target); /* the PC's local time */
KX_API int KX_PowerOnOff(const CommTarget* target, int value); /* 0 on, 1 off; else 1 */
KX_API int KX_TimePowerOnOff(const CommTarget* target, const PowerSchedule* schedule);
KX_API int KX_BrightnessControl(const CommTarget* target, int level); /* clamped to 0..15 */
KX_API int KX_TimeBrightnessControl(const CommTarget* target, const BrightnessSchedule* schedule);
KX_API int KX_TimeLocker(const CommTarget* target, int year, int month, int day, int hour, int minute, int second);
KX_API int KX_CancelLocker(const CommTarget* target);
KX_API int KX_SetLanguage(const CommTarget* target, int language); /* negative sends 0 */
KX_API int KX_LedTest(const CommTarget* target, int mode);
KX_API int KX_SetLogo(const CommTarget* target, int atStart, int whenNoProgram);

/* 0 when the controller answers a query with status 0 or 1. */
KX_API int KX_TestOnline(const CommTarget* target);
/* The full-colour scan table: moduleWidth, moduleHeight, columnSkip,
 * scanType, dataHeight, routeValue and the 4096 bytes at routeTable. */
KX_API int KX_SetFullColorScanLine(const CommTarget* target, const LedSettingInfo* record);
/* Three gamma tables of 256 16-bit entries, round((i / 255)^gamma * max) with
 * max = 2^(bits + 1) - 1. bits is clamped to 0..15 and each gamma to
 * KX_GAMMA_MIN..KX_GAMMA_MAX (a NaN counts as 1.0). */
#define KX_GAMMA_MIN 0.1f
#define KX_GAMMA_MAX 10.0f
KX_API int KX_SetGamma(const CommTarget* target, int bits, float gammaRed, float gammaGreen, float gammaBlue);
/* One step of the smart-setting wizard. */
KX_API int KX_SmartSet(const CommTarget* target, int value, int step);

/* Gives the controller on the local network a new MAC address ("00-11-..."),
 * by broadcast. Only when exactly one controller answers the search: -250
 * when none does, KX_ERR_SEVERAL_CONTROLLERS (nothing changed) when more do. */
KX_API int AlterMac(const kxchar* newMacText);

/* SendStatus: posted (as the result message) before a target's result. */
#define SEND_STATUS_GENERATING (-1001)
#define SEND_STATUS_SENDING (-1000)

/* Program sending. KX_Send waits (dispatching the calling thread's messages)
 * and returns the transfer's result. The multi-target exports serve every
 * TCP target on a thread of its own and the serial targets on one thread in
 * turn, post each target's statuses, progress and result to its notify
 * target, store the results in results[0..count-1] (when not null) and return
 * 0 once every target has its result. Program sends refuse UDP, USB-disk and
 * no-link targets with -37. */
KX_API int KX_Send(const CommTarget* target, ProgramSet* set);
KX_API int KX_MultiSend(const CommTarget* targets, ProgramSet* const* sets, int* results, int count);
KX_API int KX_MultiSendOne(const CommTarget* targets, ProgramSet* set, int* results, int count);

/* Firmware, FPGA image, font library and all-settings transfers. A file that
 * cannot be read gives -12 for every target; an FPGA image larger than
 * KX_FPGA_MAX_BYTES gives KX_ERR_FILE_TOO_LARGE for every target. With
 * groupMode non-zero, UDP, USB-disk and no-link targets get -37. */
#define KX_FPGA_MAX_BYTES 368640
KX_API int KX_MultiUpdateCPU(const CommTarget* targets, const kxchar* path, int* results, int count, int groupMode);
KX_API int KX_MultiUpdateFPGA(const CommTarget* targets, const kxchar* path, int* results, int count, int groupMode);
KX_API int KX_MultiSendFont(const CommTarget* targets, const kxchar* path, int* results, int count, int groupMode);
KX_API int KX_SetLedAllSettingInfo(const CommTarget* targets, const AllSettingsRecord* record, int* results, int count,
                                   int groupMode);

/* ------------------------------------------------------------------------ */
/* Result texts                                                             */
/* ------------------------------------------------------------------------ */

/* Writes the text of code into buffer (bufferChars wide characters, always
 * terminated). 0 for a code with a text of its own, else the number of
 * characters of the "undefined" text written. */
KX_API int KX_GetError(int code, int bufferChars, kxchar* buffer);

/* ------------------------------------------------------------------------ */
/* Simplified exports (QW_)                                                 */
/* ------------------------------------------------------------------------ */

/* The link record of the QW_ exports. Each call widens it into a CommTarget
 * without a notify target, so the QW_ exports post no messages. Arrays of it
 * are contiguous. */
typedef struct SimpleCommTarget {
  int family;   /* UsbFamily */
  int linkType; /* LinkType */
  kxchar ipAddress[16];
  int serialPort;
  int baudCode; /* 0 9600, 1 57600, 2 115200; any other value is the rate itself */
  int cardAddress;
  kxchar usbPath[260];
} SimpleCommTarget;

/* The record of QW_SetLedCommunicationParameter. The controller is addressed
 * as "any controller" (current addresses all ones), so new addresses are
 * refused over UDP broadcast (KX_ERR_BROADCAST_ADDRESS). */
typedef struct QwNetParams {
  int mode; /* 1 serial settings only, 2 addresses and serial settings, else addresses only */
  kxchar newIpAddress[16];
  kxchar newSubnetMask[16];
  kxchar newGateway[16];
  kxchar newMacAddress[18];
  int baudRate; /* 1 or 57600, 2 or 115200, 28800, 38400; any other value 9600 */
  int cardAddress;
} QwNetParams;

/* The font of the QW_ text builders; a null block means "Arial", 12, 255
 * (red), not bold, not italic, not underlined. */
typedef struct QwFontBlock {
  kxchar fontFace[32];
  int fontSize;
  int fontColor;
  int bold;
  int italic;
  int underline;
} QwFontBlock;

/* QW effect numbers count the effects 0..QW_EFFECT_COUNT-1 (0 show at once,
 * 1 random, 2 move left, … 6 continuous move left, … 38 snow); the entry and
 * exit effects of every ItemPlayParams given to a QW_ export are such numbers.
 * Any other number gives KX_ERR_INVALID_ARGUMENT and adds nothing. */
#define QW_EFFECT_COUNT 39

KX_API int QW_GetError(int code, int bufferChars, kxchar* buffer);

/* An unnamed set (always generated anew), output flavour 0. */
KX_API ProgramSet* QW_CreateProgram(int width, int height, int colorType);
KX_API int QW_AddProgram(ProgramSet* set, int programNo, int playTime, int loopCount);
KX_API int QW_SetProgramTime(ProgramSet* set, int programNo, const ProgramSchedule* schedule);
KX_API int QW_AddDigitalClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                  const DigitalClockParams* params);
KX_API int QW_AddTimeArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                          const TimerAreaParams* params);
KX_API int QW_AddClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                           const ClockAreaParams* params);
KX_API int QW_AddWaterBorder(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                             const WaterBorderParams* params);
KX_API int QW_DeleteProgram(ProgramSet* set);

/* A picture-and-text area: flag 0 a content area (layer 1), else a
 * background area (layer 0). */
KX_API int QW_AddImageTextArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, int flag);
KX_API int QW_AddImageTextArea2(ProgramSet* set, int programNo, int areaNo, int x, int y, int width, int height,
                                int flag);
KX_API int QW_AddFileToImageTextArea(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                     const ItemPlayParams* playParams);

/* The text builders. isFile 0: text is the text; else text is the path of a
 * ".txt" file (read into the item) or an ".rtf" file (other kinds -7, a
 * missing file -10). A null font block means the default font; a null
 * playParams reads as all zeros. The "2" forms take the font and the play
 * values one by one (exit effect 0). */
KX_API int QW_AddSingleLineTextToImageTextArea(ProgramSet* set, int programNo, int areaNo, int isFile,
                                               const kxchar* text, const QwFontBlock* font,
                                               const ItemPlayParams* playParams);
KX_API int QW_AddSingleLineTextToImageTextArea2(ProgramSet* set, int programNo, int areaNo, int isFile,
                                                const kxchar* text, const kxchar* fontFace, int fontSize,
                                                int fontColor, int bold, int italic, int underline, int entryEffect,
                                                int delayTime, int speed);
KX_API int QW_AddMultiLineTextToImageTextArea(ProgramSet* set, int programNo, int areaNo, int isFile,
                                              const kxchar* text, const QwFontBlock* font,
                                              const ItemPlayParams* playParams, int alignment, int verticalCenter);
KX_API int QW_AddMultiLineTextToImageTextArea2(ProgramSet* set, int programNo, int areaNo, int isFile,
                                               const kxchar* text, const kxchar* fontFace, int fontSize,
                                               int fontColor, int bold, int italic, int underline, int entryEffect,
                                               int delayTime, int speed, int alignment, int verticalCenter);
KX_API int QW_AddStaticTextToImageTextArea(ProgramSet* set, int programNo, int areaNo, int isFile,
                                           const kxchar* text, const QwFontBlock* font, int delayTime, int alignment,
                                           int verticalCenter);
KX_API int QW_AddStaticTextToImageTextArea2(ProgramSet* set, int programNo, int areaNo, int isFile,
                                            const kxchar* text, const kxchar* fontFace, int fontSize, int fontColor,
                                            int bold, int italic, int underline, int delayTime, int alignment,
                                            int verticalCenter);
/* A content area with one single-line text that moves left continuously. */
KX_API int QW_QuickAddSingleLineTextArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                         int isFile, const kxchar* text, const QwFontBlock* font, int speed);

/* Sending: QW_TcpSend sends to the controller at ipText over TCP with card
 * address 1. The multi-target forms return 0 and store each target's result. */
KX_API int QW_TcpSend(const kxchar* ipText, ProgramSet* set);
KX_API int QW_Send(const SimpleCommTarget* target, ProgramSet* set);
KX_API int QW_MultiSend(const SimpleCommTarget* targets, ProgramSet* const* sets, int* results, int count);
KX_API int QW_MultiSendOne(const SimpleCommTarget* targets, ProgramSet* set, int* results, int count);

/* Device commands, as their KX_ counterparts. */
KX_API int QW_TestOnline(const SimpleCommTarget* target);
KX_API int QW_SetBasicInfo(const SimpleCommTarget* target, int colorType, int width, int height);
KX_API int QW_SetOEDA(const SimpleCommTarget* target, int oe, int da);
KX_API int QW_AdjustTime(const SimpleCommTarget* target);
KX_API int QW_PowerOnOff(const SimpleCommTarget* target, int value);
KX_API int QW_TimePowerOnOff(const SimpleCommTarget* target, const PowerSchedule* schedule);
KX_API int QW_SetBrightness(const SimpleCommTarget* target, int level);
KX_API int QW_TimeBrightness(const SimpleCommTarget* target, const BrightnessSchedule* schedule);
KX_API int QW_SetLanguage(const SimpleCommTarget* target, int language);
KX_API int QW_LedTest(const SimpleCommTarget* target, int mode);
KX_API int QW_TimeLocker(const SimpleCommTarget* target, int year, int month, int day, int hour, int minute);
KX_API int QW_CancelLocker(const SimpleCommTarget* target);
KX_API int QW_SetLedCommunicationParameter(const SimpleCommTarget* target, const QwNetParams* params);

#endif /* TIVREL_H */
