package com.moonpetal.princess;

/**
 * Every sound the game makes: the background music and the effects (voices, sparkles, the
 * shower), by the file names the game gives them. The library calls these static methods on the
 * GL thread, the thread it runs on; none of them may block it for long.
 *
 * <p>An application plays the music with one {@code android.media.MediaPlayer} opened from its
 * packaged assets ({@code AssetManager.openFd(name)}) and the effects with one {@code SoundPool}
 * whose sounds it loads once per name from the same assets. This test side plays nothing: it
 * records each call in {@link CallLog#soundCalls()} and hands out effect ids the way a sound pool
 * hands out stream ids (never 0 for a sound that plays).
 */
public final class SoundPlayer {
    // Stream ids of a sound pool start wherever the pool is; ours start far from the library's
    // own effect ids, so a library that passed its ids through unmapped would be caught.
    private static final int FIRST_STREAM_ID = 7001;
    private static int nextStreamId = FIRST_STREAM_ID;

    private SoundPlayer() {}

    /**
     * Starts the music NAME from the beginning, looping or once, in place of any music playing.
     * A device resets its MediaPlayer, sets the asset's file descriptor as its source, sets
     * looping, prepares it and starts it; a missing or undecodable file is logged there and the
     * game goes on without music.
     */
    public static void playMusic(String name, boolean loop) {
        CallLog.recordSound("playMusic(" + name + ", " + loop + ")");
    }

    /** The application went to the background: MediaPlayer.pause(), keeping the position. */
    public static void pauseMusic() {
        CallLog.recordSound("pauseMusic()");
    }

    /** Back from the background: MediaPlayer.start() where it was paused; nothing when stopped. */
    public static void resumeMusic() {
        CallLog.recordSound("resumeMusic()");
    }

    /** MediaPlayer.stop() (a later playMusic prepares it again). */
    public static void stopMusic() {
        CallLog.recordSound("stopMusic()");
    }

    /** 0 to 1, for both channels: MediaPlayer.setVolume(volume, volume). */
    public static void setMusicVolume(float volume) {
        CallLog.recordSound("setMusicVolume(" + volume + ")");
    }

    /**
     * Plays the effect NAME once or looping at the effects volume and returns its id, 0 when it
     * cannot play. A device loads NAME into its SoundPool the first time it is asked for
     * ({@code SoundPool.load(AssetManager.openFd(name), 1)}, remembering the sound id per name)
     * and returns {@code SoundPool.play(soundId, volume, volume, 1, loop ? -1 : 0, 1f)}, the
     * stream id, which the library hands back to {@link #stopEffect}. A sound still loading
     * cannot play yet: a device loads every effect when the application starts so the first
     * press of a button is heard.
     */
    public static int playEffect(String name, boolean loop) {
        int id = takeStreamId();
        CallLog.recordSound("playEffect(" + name + ", " + loop + ") = " + id);
        return id;
    }

    /** SoundPool.stop(id): the effect this id was returned for by playEffect. */
    public static void stopEffect(int id) {
        CallLog.recordSound("stopEffect(" + id + ")");
    }

    /** Stops every effect still sounding (a device stops each stream it handed out). */
    public static void stopAllEffects() {
        CallLog.recordSound("stopAllEffects()");
    }

    /** To the background: SoundPool.autoPause(), so no looping effect plays behind another app. */
    public static void pauseAllEffects() {
        CallLog.recordSound("pauseAllEffects()");
    }

    /** Back from the background: SoundPool.autoResume(). */
    public static void resumeAllEffects() {
        CallLog.recordSound("resumeAllEffects()");
    }

    /** 0 to 1: the volume later playEffect calls play at (SoundPool.setVolume on those playing). */
    public static void setEffectsVolume(float volume) {
        CallLog.recordSound("setEffectsVolume(" + volume + ")");
    }

    private static synchronized int takeStreamId() {
        return nextStreamId++;
    }
}
