// The game's shared vocabulary lives in headers; this unit keeps the game library non-empty.
namespace emberstone {}
