#pragma once

// The key under which the program keeps its settings (window position and
// sizes): organisation "Tarnweld", application "mitglieder". Start-up hands it
// to kit::ui::Registry before any window reads it; so does every test that
// makes windows without the start-up.
void use_registry_key();
