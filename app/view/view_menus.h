#pragma once
// The map view's two menu resources, whose popups the view and the main
// frame's drop-down buttons open through the popup-menu service; their
// commands and captions are those of the command table.

#include <cstddef>

#include "resources/resource_ids.h"
#include "ui/menu_resource.h"

// Popups of menu IDR_MENU_NAVIGATION.
inline constexpr size_t kPopupStartNavigation = 0;
inline constexpr size_t kPopupEndNavigation = 1;
inline constexpr size_t kPopupToolBars = 2;

// Popups of menu IDR_MENU_COLLECTION.
inline constexpr size_t kPopupSketchEdit = 0;
inline constexpr size_t kPopupMeasure = 1;
inline constexpr size_t kPopupCollectMode = 2;

const MenuResource& NavigationMenu();
const MenuResource& CollectionMenu();
