/**
 * Loads the library the way a Java program does, by touching the CLBlast class. Exit code 0 when
 * the library loaded, 3 when the load was refused; the library's own log stays on standard output.
 */
public final class LoadProbe
{
    public static void main(String[] arguments)
    {
        try
        {
            Class.forName("org.zelk.blast.CLBlast");
        }
        catch (Throwable refused)
        {
            System.err.println("load refused: " + refused);
            System.exit(3);
        }
        System.exit(0);
    }
}
