// Internal to platform/gui: the toolkit's accessibility learns to describe the controls that draw
// their own cells (TAccessibleCells) as tables of those cells. Called when the first control gets
// its widget.
#pragma once

void InstallAccessibleCells();
