#pragma once

// The pictures the program carries as resources, by the names the windows load them with;
// assets/generate_assets.cpp draws them. They are in the program once it links helmira_assets.
namespace assets {

inline constexpr char logoPath[] = ":/assets/logo.bmp";
// The same picture drawn for screens of 1.5 and 2 device pixels per pixel.
inline constexpr char logo15xPath[] = ":/assets/logo@1.5x.bmp";
inline constexpr char logo2xPath[] = ":/assets/logo@2x.bmp";
inline constexpr char mainIconPath[] = ":/assets/main.ico";
inline constexpr char calculatorIconPath[] = ":/assets/calculator.ico";

} // namespace assets
