#pragma once
// A walk through the main window's commands for the picture tour under a
// virtual display: started by the setting OMBRIX_TOUR (the folder the
// pictures go to) before the first screen shows. It taps the program's own
// buttons, menu titles and menu entries as a stylus would, saves a picture
// of each dialog and popup they open, closes it again, then taps every
// command the bars and menus enable in the project it made, leaving each
// dialog, popup and mode it opens, and ends the program through the menu's
// "退出" and the exit question. A step that does not
// come true within 20 s ends the process with status 3 and says which.

// Nothing when OMBRIX_TOUR is not set.
void StartCommandTourFromSetting();
