// The file system calls of the save file.
#pragma once
