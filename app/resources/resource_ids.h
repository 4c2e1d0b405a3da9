#pragma once
// The program's resource ids: its commands, bands, dialogs, menus and
// pictures, each number written once. Code and tests name an id from here
// and never restate it; a dialog's control ids stay with its class. Header
// only and free of includes, so every folder may use it. Two commands of
// different menus that share a number are one name defined by the other.

// Commands of the map tools (the main band and the map menu).
inline constexpr unsigned int ID_TOOL_SELECT = 32773;
inline constexpr unsigned int ID_TOOL_ZOOM_IN = 32774;
inline constexpr unsigned int ID_TOOL_ZOOM_OUT = 32775;
inline constexpr unsigned int ID_TOOL_PAN = 32780;
inline constexpr unsigned int ID_TOOL_PICK_COORDINATE = 32935;
inline constexpr unsigned int ID_VIEW_FULL_SCREEN = 32776;
inline constexpr unsigned int ID_VIEW_FULL_EXTENT = 32777;
inline constexpr unsigned int ID_MEASURE_AREA = 32893;
inline constexpr unsigned int ID_MEASURE_PERIMETER = 32894;
inline constexpr unsigned int ID_MEASURE_ANGLE = 32895;

// The receiver menu and its buttons.
inline constexpr unsigned int ID_GPS_OPEN_CLOSE = 32785;
inline constexpr unsigned int ID_GPS_SAT_STATUS = 32786;
inline constexpr unsigned int ID_GPS_SETTINGS = 32788;
inline constexpr unsigned int ID_GPS_BUTTON = 32848;
inline constexpr unsigned int ID_GPS_TRACKING_BUTTON = 32886;
inline constexpr unsigned int ID_GPS_COMPASS = 32889;
inline constexpr unsigned int ID_GPS_TRACKING = 32890;
inline constexpr unsigned int ID_GPS_COORDINATE_SYSTEM = 32999;

// Collection: the collection menu and the work buttons of band 0.
inline constexpr unsigned int ID_COLLECT_UNDO_ALL = 32803;
inline constexpr unsigned int ID_COLLECT_UNDO_ONE = 32804;
inline constexpr unsigned int ID_COLLECT_MANUAL = 32992;
inline constexpr unsigned int ID_COLLECT_GPS = 32994;
inline constexpr unsigned int ID_COLLECT_SAVE = 32995;
inline constexpr unsigned int ID_WORK_COLLECT_MODE = 50015;
inline constexpr unsigned int ID_WORK_GPS_COLLECT = 50016;
inline constexpr unsigned int ID_WORK_BUTTON = 50017;
inline constexpr unsigned int ID_WORK_INSERT_POINT = 50021;

// The view's own buttons and popups.
inline constexpr unsigned int ID_VIEW_EDIT_BAND_BUTTON = 32795;
inline constexpr unsigned int ID_VIEW_COORD_BAR = 32864;
inline constexpr unsigned int ID_VIEW_TOOL_BAR_POPUP = 32892;
inline constexpr unsigned int ID_VIEW_TOGGLE_EDIT_BAND = 32938;
inline constexpr unsigned int ID_VIEW_EDIT_TOOL_BAR = 32939;
inline constexpr unsigned int ID_VIEW_NAVI_POPUP = 33013;
inline constexpr unsigned int ID_VIEW_LAUNCHER = 33014;
inline constexpr unsigned int ID_VIEW_EXIT = 33015;
inline constexpr unsigned int ID_VIEW_GPS_POSITION = 50034;
inline constexpr unsigned int ID_VIEW_ONLINE_STATUS = 50036;
inline constexpr unsigned int ID_QUERY = 32996;
inline constexpr unsigned int ID_TASK_COMPLETION = 33007;
// The identify chooser: one command per layer position.
inline constexpr unsigned int ID_IDENTIFY_FIRST = 50072;
inline constexpr unsigned int ID_IDENTIFY_LAST = 50122;

// Vertex editing (the editing band): sub-modes 1 to 6, then the finish.
inline constexpr unsigned int ID_VERTEX_MOVE_FEATURE = 32905;
inline constexpr unsigned int ID_VERTEX_DELETE_FEATURE = 32906;
inline constexpr unsigned int ID_VERTEX_INSERT = 32907;
inline constexpr unsigned int ID_VERTEX_EXTEND = 32913;
inline constexpr unsigned int ID_VERTEX_MOVE = 32908;
inline constexpr unsigned int ID_VERTEX_DELETE = 32909;
inline constexpr unsigned int ID_VERTEX_FINISH = 32911;

// Layers: the layer manager's tool bars and the map menu.
inline constexpr unsigned int ID_LAYER_TO_BOTTOM = 32829;
inline constexpr unsigned int ID_LAYER_MOVE_DOWN = 32830;
inline constexpr unsigned int ID_LAYER_MOVE_UP = 32832;
inline constexpr unsigned int ID_LAYER_TO_TOP = 32833;
inline constexpr unsigned int ID_LAYER_REMOVE = 32873;
inline constexpr unsigned int ID_LAYER_CREATE = 32881;
inline constexpr unsigned int ID_LAYER_OPEN = 32882;
inline constexpr unsigned int ID_LAYER_EXPORT = 32885;
// Buttons of the large layer tool bar that nothing serves.
inline constexpr unsigned int ID_LAYER_UNSERVED_FIRST = 32852;
inline constexpr unsigned int ID_LAYER_UNSERVED_SECOND = 32877;
inline constexpr unsigned int ID_LAYER_LOAD = 32807;
inline constexpr unsigned int ID_LAYER_NEW = 32808;
inline constexpr unsigned int ID_LAYER_WEB_BASE_MAP = 33002;
inline constexpr unsigned int ID_LAYER_LOAD_BASE_MAP = 33005;
inline constexpr unsigned int ID_LAYER_ROAD_TILES = 33022;
inline constexpr unsigned int ID_LAYER_SATELLITE_TILES = 33024;

// Navigation.
inline constexpr unsigned int ID_NAVI_MENU = 32887;
inline constexpr unsigned int ID_NAVI_WAYPOINTS = 33016;
inline constexpr unsigned int ID_NAVI_OBJECT = 33017;
inline constexpr unsigned int ID_NAVI_COMPASS = 33019;
inline constexpr unsigned int ID_NAVI_END = 33020;
inline constexpr unsigned int ID_NAVI_MAP_TARGET = 33021;

// The system menu and the application object.
inline constexpr unsigned int ID_SYSTEM_LOGIN = 32959;
inline constexpr unsigned int ID_SYSTEM_PROJECTS = 32991;
inline constexpr unsigned int ID_SYSTEM_STORAGE_SETTINGS = 32998;
inline constexpr unsigned int ID_SYSTEM_TASK_DOWNLOAD = 33003;
inline constexpr unsigned int ID_SYSTEM_WEB_PROJECTS = 33008;
inline constexpr unsigned int ID_SYSTEM_VERSION_SETTINGS = 33012;
inline constexpr unsigned int ID_APP_EXIT = 32806;
inline constexpr unsigned int ID_FILE_NEW = 57600;
inline constexpr unsigned int ID_FILE_OPEN = 57601;
inline constexpr unsigned int ID_APP_ABOUT = 57664;

// The pressure dialog's own menu.
inline constexpr unsigned int ID_PRESS_CALIBRATE = ID_NAVI_WAYPOINTS;

// The frame's command bands: the first band's id (the others follow it)
// and the status text, which reports a tap as a command.
inline constexpr unsigned int ID_BAND_FIRST = 44968;
inline constexpr unsigned int ID_BAND_STATUS_TEXT = 45968;

// The panes of the frame's status bars: the GNSS bar's three, the first
// also the message bar's one.
inline constexpr unsigned int ID_STATUS_PANE_FIRST = 300;
inline constexpr unsigned int ID_STATUS_PANE_SECOND = 301;
inline constexpr unsigned int ID_STATUS_PANE_THIRD = 304;

// Dialog templates, by the dialog that uses each; a dialog whose class
// another folder cannot include is still run by its template.
inline constexpr unsigned int IDD_ABOUT_PORTRAIT = 100;
inline constexpr unsigned int IDD_NTRIP_SET = 102;
inline constexpr unsigned int IDD_SPACIAL_REF = 144;
inline constexpr unsigned int IDD_PORT_SETTING = 146;
inline constexpr unsigned int IDD_SAT_STATUS = 150;
inline constexpr unsigned int IDD_SAT_VIEW = 151;
inline constexpr unsigned int IDD_SAT_POS = 152;
inline constexpr unsigned int IDD_SAT_INFO = 153;
inline constexpr unsigned int IDD_SEVEN_SETTING = 155;
inline constexpr unsigned int IDD_LAYER_MANAGER = 160;
inline constexpr unsigned int IDD_ABOUT_LANDSCAPE = 200;
inline constexpr unsigned int IDD_GPS_EMEND = 233;
inline constexpr unsigned int IDD_INPUT_PT = 235;
inline constexpr unsigned int IDD_EXPORT_DATA_TO_CSV = 237;
inline constexpr unsigned int IDD_COM_PASS = 249;
inline constexpr unsigned int IDD_LAYER_STYLE = 276;
inline constexpr unsigned int IDD_RGB_COLOR = 318;
inline constexpr unsigned int IDD_SPLASH = 343;
inline constexpr unsigned int IDD_FIELD_IMAGE = 347;
inline constexpr unsigned int IDD_EDIT_NAV_POINT = 471;
inline constexpr unsigned int IDD_LOGIN = 473;
inline constexpr unsigned int IDD_WORK_INIT = 475;
inline constexpr unsigned int IDD_QUERY_RESULT = 480;
inline constexpr unsigned int IDD_GATHER_DATA = 481;
inline constexpr unsigned int IDD_FEATHER_LAYER = 482;
inline constexpr unsigned int IDD_NEW_FEATHER = 483;
inline constexpr unsigned int IDD_EDIT_VALUE = 485;
inline constexpr unsigned int IDD_FEATHER_FIELDS = 486;
inline constexpr unsigned int IDD_ELLIPSOID = 503;
inline constexpr unsigned int IDD_PROJECTION = 504;
inline constexpr unsigned int IDD_INPUT = 506;
inline constexpr unsigned int IDD_PRO_LIST = 515;
inline constexpr unsigned int IDD_LAYER_LIST = 516;
inline constexpr unsigned int IDD_PROCESS_MSG = 529;
inline constexpr unsigned int IDD_LEDGER_QUERY = 546;
inline constexpr unsigned int IDD_LEDGER_RESULT = 547;
inline constexpr unsigned int IDD_LEDGER_FIELD = 548;
inline constexpr unsigned int IDD_CHOSE_PROJ = 550;
inline constexpr unsigned int IDD_DATA_NOT_SEND = 553;
inline constexpr unsigned int IDD_MAIN = 557;
inline constexpr unsigned int IDD_LAYER = 558;
inline constexpr unsigned int IDD_BLAYER_MANAGER = 559;
inline constexpr unsigned int IDD_SET = 561;
inline constexpr unsigned int IDD_TOOLS = 562;
inline constexpr unsigned int IDD_TASK_MANAGE = 563;
inline constexpr unsigned int IDD_PRESS_BAR = 627;
inline constexpr unsigned int IDD_PRESS_OPTION = 629;
inline constexpr unsigned int IDD_ELEC_COMPASS = 630;
inline constexpr unsigned int IDD_FAULT_INFO = 642;
inline constexpr unsigned int IDD_TAB_FAULTS_INFO = 643;
inline constexpr unsigned int IDD_RFID = 644;
inline constexpr unsigned int IDD_FILL_METER = 645;
inline constexpr unsigned int IDD_METER_INFO = 657;
inline constexpr unsigned int IDD_TAB_METER = 658;
inline constexpr unsigned int IDD_TASK_SCHEDULE = 664;
inline constexpr unsigned int IDD_INSP_STAT = 665;
inline constexpr unsigned int IDD_INSP_STAT_PAGE = 675;
inline constexpr unsigned int IDD_CHOSE_PROJ_PAGE = 1369;
inline constexpr unsigned int IDD_TASK_COMP_INFO = 1370;
inline constexpr unsigned int IDD_METER_STATIC = 1371;
inline constexpr unsigned int IDD_NAVI_POINT_MANAGE = 50020;
inline constexpr unsigned int IDD_QUERY_DIALOG = 50022;
inline constexpr unsigned int IDD_FILL_FAULT_INFO = 50037;
inline constexpr unsigned int IDD_FAULT_PICTURE = 50039;
inline constexpr unsigned int IDD_TAB_ATTRITUTE = 50052;
inline constexpr unsigned int IDD_POSITION = 50057;
inline constexpr unsigned int IDD_ATTRI_VALUE = 50059;

// Menus and the program's own icon.
inline constexpr unsigned int IDR_MAINFRAME = 128;
inline constexpr unsigned int IDR_MENU_BASIC = 130;
inline constexpr unsigned int IDR_MENU_NETWORK = 374;
inline constexpr unsigned int IDR_MENU_NAVIGATION = 314;
inline constexpr unsigned int IDR_MENU_COLLECTION = 356;
inline constexpr unsigned int IDR_MENU_PRESS_BAR = 628;

// Tool bars and the button strips of the bars and bands, each with its
// high-resolution twin.
inline constexpr unsigned int IDR_TOOL_BAR = 148;
inline constexpr unsigned int IDR_TOOL_BAR_HIRES = 227;
inline constexpr unsigned int IDR_EDIT_TOOL_BAR = 281;
inline constexpr unsigned int IDR_EDIT_TOOL_BAR_HIRES = 277;
inline constexpr unsigned int IDR_LAYER_TOOL_BAR = 177;
inline constexpr unsigned int IDR_LAYER_TOOL_BAR_LARGE = 226;
inline constexpr unsigned int IDB_COMMAND_BAR = 368;
inline constexpr unsigned int IDB_COMMAND_BAR_HIRES = 213;
inline constexpr unsigned int IDB_BAND_COLLECT = 348;
inline constexpr unsigned int IDB_BAND_COLLECT_HIRES = 366;
inline constexpr unsigned int IDB_BAND_EDIT = 365;
inline constexpr unsigned int IDB_BAND_EDIT_HIRES = 367;
inline constexpr unsigned int IDB_BAND_IMAGES_FIRST = 46968;
inline constexpr unsigned int IDB_BAND_IMAGES_SECOND = 47968;
inline constexpr unsigned int IDB_BAND_BACKGROUND = 48968;

// Pictures of the lists.
inline constexpr unsigned int IDB_LAYER_LIST = 161;
inline constexpr unsigned int IDB_LAYER_LIST_HIRES = 245;
inline constexpr unsigned int IDB_CHECK_MARK = 502;
inline constexpr unsigned int IDB_CHECK_MARK_HIRES = 509;
inline constexpr unsigned int IDB_HEADER_SEPARATOR = 507;
inline constexpr unsigned int IDB_HEADER_SEPARATOR_HIRES = 508;
// The row buttons of the lists, pressed and normal: the first's "删除", the
// second's "编辑", and the camera a list's row rule may give the second.
inline constexpr unsigned int IDI_ROW_DELETE_PRESSED = 498;
inline constexpr unsigned int IDI_ROW_DELETE = 499;
inline constexpr unsigned int IDI_ROW_EDIT_PRESSED = 501;
inline constexpr unsigned int IDI_ROW_EDIT = 500;
inline constexpr unsigned int IDI_ROW_DELETE_PRESSED_HIRES = 511;
inline constexpr unsigned int IDI_ROW_DELETE_HIRES = 510;
inline constexpr unsigned int IDI_ROW_EDIT_PRESSED_HIRES = 513;
inline constexpr unsigned int IDI_ROW_EDIT_HIRES = 512;
inline constexpr unsigned int IDI_ROW_CAMERA_PRESSED = 662;
inline constexpr unsigned int IDI_ROW_CAMERA = 661;

// The view's icons: its buttons, the GNSS marker by heading (north first,
// clockwise, then the marker without a heading) and the navigation target.
inline constexpr unsigned int IDI_GPS_POSITION = 533;
inline constexpr unsigned int IDI_GPS_POSITION_HIRES = 534;
inline constexpr unsigned int IDI_ONLINE = 638;
inline constexpr unsigned int IDI_ONLINE_HIRES = 635;
inline constexpr unsigned int IDI_OFFLINE = 639;
inline constexpr unsigned int IDI_OFFLINE_HIRES = 640;
inline constexpr unsigned int IDI_MARKER_N = 251;
inline constexpr unsigned int IDI_MARKER_NE = 253;
inline constexpr unsigned int IDI_MARKER_E = 254;
inline constexpr unsigned int IDI_MARKER_SE = 255;
inline constexpr unsigned int IDI_MARKER_S = 256;
inline constexpr unsigned int IDI_MARKER_SW = 257;
inline constexpr unsigned int IDI_MARKER_W = 258;
inline constexpr unsigned int IDI_MARKER_NW = 259;
inline constexpr unsigned int IDI_MARKER_PLAIN = 535;
inline constexpr unsigned int IDI_MARKER_N_HIRES = 666;
inline constexpr unsigned int IDI_MARKER_NE_HIRES = 670;
inline constexpr unsigned int IDI_MARKER_E_HIRES = 667;
inline constexpr unsigned int IDI_MARKER_SE_HIRES = 671;
inline constexpr unsigned int IDI_MARKER_S_HIRES = 668;
inline constexpr unsigned int IDI_MARKER_SW_HIRES = 672;
inline constexpr unsigned int IDI_MARKER_W_HIRES = 669;
inline constexpr unsigned int IDI_MARKER_NW_HIRES = 673;
inline constexpr unsigned int IDI_MARKER_PLAIN_HIRES = 665;
inline constexpr unsigned int IDI_NAVI_TARGET = 252;
inline constexpr unsigned int IDI_NAVI_TARGET_HIRES = 674;

// The satellite sky plot: its ground, the symbols of used, unused and
// system-1 satellites and its four direction marks (north, east, south,
// west), each with its high-resolution twin.
inline constexpr unsigned int IDB_SKY_PLOT = 539;
inline constexpr unsigned int IDB_SKY_PLOT_HIRES = 517;
inline constexpr unsigned int IDI_SATELLITE_USED = 536;
inline constexpr unsigned int IDI_SATELLITE_UNUSED = 537;
inline constexpr unsigned int IDI_SATELLITE_SYSTEM1 = 543;
inline constexpr unsigned int IDI_SATELLITE_USED_HIRES = 540;
inline constexpr unsigned int IDI_SATELLITE_UNUSED_HIRES = 542;
inline constexpr unsigned int IDI_SATELLITE_SYSTEM1_HIRES = 545;
inline constexpr unsigned int IDI_SKY_NORTH = 320;
inline constexpr unsigned int IDI_SKY_EAST = 319;
inline constexpr unsigned int IDI_SKY_SOUTH = 321;
inline constexpr unsigned int IDI_SKY_WEST = 322;
inline constexpr unsigned int IDI_SKY_NORTH_HIRES = 335;
inline constexpr unsigned int IDI_SKY_EAST_HIRES = 334;
inline constexpr unsigned int IDI_SKY_SOUTH_HIRES = 338;
inline constexpr unsigned int IDI_SKY_WEST_HIRES = 339;
