// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/** The backend's QML types, module "org.vuvovurure.private.startmenu" 0.1. */
namespace QmlRegistration {

inline constexpr const char *Uri = "org.vuvovurure.private.startmenu";
/** The items that the core controls draw with, without shader effects. */
inline constexpr const char *ControlsUri = "org.vuvovurure.private.startmenu.controls";

/** Registers the anonymous and the named types and the controls' items; once per process, before the engine exists. */
void registerTypes();

} // namespace QmlRegistration
